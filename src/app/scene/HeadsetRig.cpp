// The headset pieces of the game scene (HeadsetRig.h).
#include "app/scene/HeadsetRig.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/xr/Headset.h"
#include "headset/MoxXRManager.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {

using namespace uib;

HeadsetRig BuildHeadsetRig(Scene& s, GameObject* hud) {
    headset::RegisterHeadsetTexts();
    HeadsetRig rig;
    GameObject* object = s.CreateObject("XRManager");
    object->AddComponent<xr::Headset>();
    rig.manager = object->AddComponent<headset::MoxXRManager>();

    // Same column and size as the Pause button in GameScene.cpp, whose y is -40: 66 units lower at
    // a height of 56 leaves a gap of 10.
    ui::Button* button = MakeButton(s, hud, "VRButton", "VR 模式", kSecondary, {0, 1}, {120, 56}, {80, -106});
    // A local copy, because the click handler outlives this function and so must not capture the
    // local rig by reference.
    headset::MoxXRManager* manager = rig.manager;
    button->onClick.AddListener([manager] { manager->EnableVR(); });
    rig.button = button->gameObject();

    // across the top middle, clear of the cross-hair the two eyes share
    rig.hint = Box(s, "vrMessage", hud, {0.5f, 1}, {720, 60}, {0, -110});
    Fill(rig.hint, kDim, 12);
    Label(rig.hint, "按返回键（Esc）退出 VR 模式", 30);
    rig.hint->SetActive(false);
    rig.manager->vrMessage = rig.hint->handle();
    // Callers copy this function into the menu and the pause control, so it holds a handle: once
    // the manager is gone, Get gives null and the answer is false.
    rig.on = [weak = manager->handle<headset::MoxXRManager>()] {
        const headset::MoxXRManager* m = weak.Get();
        return m && m->headsetOn();
    };
    return rig;
}

}  // namespace ew::app
