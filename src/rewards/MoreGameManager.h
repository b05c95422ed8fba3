// The "more games" button: shown while the host application has a page of more games.
#pragma once

#include <string>

#include "rewards/HostPageButton.h"

namespace rewards {

class MoreGameManager : public HostPageButton {
public:
    MoreGameManager() : HostPageButton({"SetMoreGame", "setMoreGame", "MoreGame", "更多精彩检测器已就绪"}) {}
    void setMoreGame(const std::string& value) { OnAnswer(value); }
};

}  // namespace rewards
