// What a host application needs to know of the game's rewarded videos: which placements are
// rewarded videos, and the object and method that it tells when one was watched to the end.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/host/ScriptedHost.h"

namespace rewards {

// ADManager's scene object and its method open to the host (see ADManager.h).
inline constexpr const char* kVideoReportObject = "ADManager";
inline constexpr const char* kVideoReportMethod = "Video_CallBack";

// The host method names of the placements that are rewarded videos.
std::set<std::string, std::less<>> RewardedPlacementNames();

// A scripted host for headless runs and tests that reports every rewarded video watched at once.
std::shared_ptr<ew::ScriptedHost> MakeScriptedHost();

}  // namespace rewards
