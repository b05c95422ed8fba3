/*
 * Converts placements to and from their names through a table indexed by the enum's number, and
 * tells which are rewarded.
 */
#include "rewards/ADName.h"

namespace rewards {
namespace {
// Must keep the enum's order: index 4 is BlockVideo.
constexpr const char* kNames[kADNameCount] = {"None",       "ControlAD",  "PauseAD",   "BagAD",
                                              "BlockVideo", "DragonVideo", "SettingAD", "ContactAD",
                                              "FlyVideo",   "AdorationVideo", "PlayVideo"};
}

const char* EnumName(ADName value) {
    int i = static_cast<int>(value);
    return i >= 0 && i < kADNameCount ? kNames[i] : "";
}

// Exact, case-sensitive match; "None" gives ADName::None, while an unknown name gives nullopt.
std::optional<ADName> ParseADName(std::string_view name) {
    for (int i = 0; i < kADNameCount; ++i) {
        if (name == kNames[i]) return static_cast<ADName>(i);
    }
    return std::nullopt;
}

bool IsRewarded(ADName value) {
    switch (value) {
        case ADName::BlockVideo:
        case ADName::DragonVideo:
        case ADName::FlyVideo:
        case ADName::AdorationVideo:
        case ADName::PlayVideo: return true;
        default: return false;
    }
}

}  // namespace rewards
