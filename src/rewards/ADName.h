// Advert placements. The name of each value is also the host method called for it.
#pragma once

#include <optional>
#include <string_view>

namespace rewards {

enum class ADName {
    None = 0,
    ControlAD = 1,
    PauseAD = 2,
    BagAD = 3,
    BlockVideo = 4,
    DragonVideo = 5,
    SettingAD = 6,
    ContactAD = 7,
    FlyVideo = 8,
    AdorationVideo = 9,
    PlayVideo = 10,
};

inline constexpr int kADNameCount = 11;

const char* EnumName(ADName value);
std::optional<ADName> ParseADName(std::string_view name);
// Placements whose completion the host reports back (a watched rewarded video).
bool IsRewarded(ADName value);

}  // namespace rewards
