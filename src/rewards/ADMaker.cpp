/*
 * ShowTime picks which one of the three component callbacks asks for the placement. The null
 * callback passed to ShowAD replaces any stored for that placement, so no reward is granted from
 * here.
 */
#include "rewards/ADMaker.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "rewards/ADManager.h"

namespace rewards {

const char* EnumName(ADShowPoint value) {
    switch (value) {
        case ADShowPoint::AtStart: return "AtStart";
        case ADShowPoint::WhenActivated: return "WhenActivated";
        case ADShowPoint::OnClick: return "OnClick";
    }
    // Only a number outside the enum gets here.
    return nullptr;
}

void ADMaker::Awake() {
    if (ShowTime != ADShowPoint::OnClick) return;
    if (auto* button = GetComponent<ew::ui::Button>()) {
        button->onClick.AddListener([this] { ADManager::ShowAD(AD, nullptr); });
    }
}

void ADMaker::Start() {
    if (ShowTime == ADShowPoint::AtStart) ADManager::ShowAD(AD, nullptr);
}

void ADMaker::OnEnable() {
    if (ShowTime == ADShowPoint::WhenActivated) ADManager::ShowAD(AD, nullptr);
}

}  // namespace rewards
