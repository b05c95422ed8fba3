// The privacy policy button: shown while the host application has a policy page.
#pragma once

#include <string>

#include "rewards/HostPageButton.h"

namespace rewards {

class PolicyManager : public HostPageButton {
public:
    PolicyManager() : HostPageButton({"SetPolicy", "setPolicy", "Policy", "隐私政策检测器已就绪"}) {}
    void setPolicy(const std::string& value) { OnAnswer(value); }
};

}  // namespace rewards
