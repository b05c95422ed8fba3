// Shows an advert placement when its interface object comes up, at start, or when its button is
// pressed. Set its fields before the object wakes (scenes are built inactive).
#pragma once

#include "engine/scene/Component.h"
#include "rewards/ADName.h"

namespace rewards {

enum class ADShowPoint { AtStart = 0, WhenActivated = 1, OnClick = 2 };
const char* EnumName(ADShowPoint value);

class ADMaker : public ew::Component {
public:
    ADShowPoint ShowTime = ADShowPoint::WhenActivated;
    ADName AD = ADName::None;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
};

}  // namespace rewards
