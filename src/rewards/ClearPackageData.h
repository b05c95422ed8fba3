// The "erase my data" button with its own confirmation panel: the button shows `pop`, whose
// "Yes" asks the host application to erase the game's data and whose "No" closes it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ew::ui {
class Button;
}

namespace rewards {

class ClearPackageData : public ew::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;
    ew::Handle<ew::GameObject> pop;
    ew::Handle<ew::ui::Button> yes;
    ew::Handle<ew::ui::Button> no;

    void ClearData();
    // The host call with three text arguments; kept for hosts that answer, not used here.
    static void CallHost(const std::string& method, const std::string& objectName, const std::string& callbackMethod,
                         const std::string& value);

    // Editor set-up and checking: the second takes Yes and No from the children of `pop`.
    void Reset();
    void OnValidate();

    void Start() override;
    void OnEnable() override { FirstEnable = true; }
};

}  // namespace rewards
