// The headset mode's switch: notice, device, field of view, hint, back key (MoxXRManager.h).
#include "headset/MoxXRManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Services.h"
#include "engine/xr/Headset.h"
#include "player/PlayerEnvironment.h"
#include "player/PlayerRig.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/settings/SettingsController.h"
#include "shell/ui/Texts.h"

namespace headset {

void RegisterHeadsetTexts() {
    ew::texts::Register({
        {"VR 模式", "VR Mode"},
        {"VR 已开启", "VR Enabled"},
        {"请把手机放进 VR 眼镜", "Place Device In VR Headset"},
        {"按返回键（Esc）退出 VR 模式", "Press Back (Esc) to leave VR mode"},
    });
}

MoxXRManager* MoxXRManager::Of(const ew::Component& component) {
    return ew::Services::Of(component).Find<MoxXRManager>();
}

MoxXRManager* MoxXRManager::Instance() {
    return ew::Services::Current().Find<MoxXRManager>();
}

void MoxXRManager::Awake() {
    ew::Services::Of(*this).Provide(this);
}

void MoxXRManager::OnDestroy() {
    ew::Services::Of(*this).Withdraw(this);
}

ew::xr::Headset* MoxXRManager::headset() const {
    return ew::xr::Headset::Of(*this);
}

bool MoxXRManager::headsetOn() const {
    const ew::xr::Headset* support = headset();
    return support && support->isOn();
}

void MoxXRManager::EnableVR() {
    if (MoxMessageBox::IsShowingDialog())
        return;
    ew::Handle<MoxXRManager> self = handle<MoxXRManager>();
    MoxMessageBox::Show(
        "VR 已开启", "请把手机放进 VR 眼镜", MoxMsgBoxType::COUNTDOWN,
        [self](MoxMsgBoxResponse response) {
            MoxXRManager* manager = self.Get();
            if (manager && response == MoxMsgBoxResponse::OK)
                manager->StartRoutine(manager->SwitchToVR());
        },
        kNoticeSeconds);
}

ew::Routine MoxXRManager::SwitchToVR() {
    ew::xr::Headset* support = headset();
    if (!support) {
        ew::Log::Warning("MoxXRManager: SwitchToVR() - no headset support in the scene");
        co_return;
    }
    support->LoadDeviceByName(kDeviceName);
    co_await ew::NextFrame{};
    // the support may have gone with its object while the device loaded
    support = headset();
    if (!support)
        co_return;
    // a mode that cannot come on (the support says why) leaves the view as it was
    if (!support->SetOn(true))
        co_return;
    if (ew::Camera* camera = ew::Camera::FindMain(scene())) {
        camera->transform().localRotation = ew::math::Identity();
        camera->fieldOfView = kHeadsetFieldOfView;
        HoldPlayersFieldOfView(*camera, true);
    }
    TellPlayer(true);
}

// The player's field of view is put on the camera every frame; the headset's must stand while
// the mode is on.
void MoxXRManager::HoldPlayersFieldOfView(ew::Camera& camera, bool hold) {
    if (auto* keeper = camera.GetComponent<ew::CameraFieldOfView>())
        keeper->SetEnabled(!hold);
}

void MoxXRManager::DisableVR() {
    if (ew::xr::Headset* support = headset())
        support->SetOn(false);
    if (ew::Camera* camera = ew::Camera::FindMain(scene())) {
        camera->fieldOfView = shell::FieldOfView();
        HoldPlayersFieldOfView(*camera, false);
    }
    TellPlayer(false);
}

void MoxXRManager::TellPlayer(bool on) {
    ew::PlayerEnvironment::Of(*this).headsetEnabled = on;
}

void MoxXRManager::Update() {
    ew::xr::Headset* support = headset();
    bool on = support && support->isOn();
    if (on && ew::Input::GetKeyDown("escape")) {
        DisableVR();
        on = false;
    }
    // the platform may also end the mode by itself (its camera gone)
    if (ew::PlayerEnvironment::Of(*this).headsetEnabled != on)
        TellPlayer(on);
    ew::GameObject* message = vrMessage.Get();
    if (message && message->activeSelf() != on)
        message->SetActive(on);
    if (on)
        TurnHeadFromLook(*support);
}

void MoxXRManager::TurnHeadFromLook(ew::xr::Headset& support) {
    if (!ew::PlayerEnvironment::Of(*this).focused)
        return;
    const float s = shell::SettingsController::Sensitivity();
    const float yaw = ew::Input::GetAxis("Mouse X") * lookXSpeed * s;
    float up = ew::Input::GetAxis("Mouse Y") * lookYSpeed * s;
    if (shell::InvertLook())
        up = -up;
    // the head's pitch is an Euler angle: positive looks down
    support.TurnHead(yaw, -up);
}

}  // namespace headset
