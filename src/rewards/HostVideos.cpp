// The game's rewarded videos as the hosts see them.
#include "rewards/HostVideos.h"

#include "engine/host/ScriptedHost.h"
#include "rewards/ADName.h"

namespace rewards {

// Derived from IsRewarded, so a placement added there appears here too; at present that gives five
// names, from BlockVideo to PlayVideo.
std::set<std::string, std::less<>> RewardedPlacementNames() {
    std::set<std::string, std::less<>> names;
    for (int i = 0; i < kADNameCount; ++i) {
        auto ad = static_cast<ADName>(i);
        if (IsRewarded(ad))
            names.insert(EnumName(ad));
    }
    return names;
}

std::shared_ptr<ew::ScriptedHost> MakeScriptedHost() {
    auto host = std::make_shared<ew::ScriptedHost>();
    // These are the method names ShowAD calls on the host for rewarded placements.
    host->rewardedMethods = RewardedPlacementNames();
    host->rewardTarget = kVideoReportObject;
    host->rewardMethod = kVideoReportMethod;
    return host;
}

}  // namespace rewards
