// The compass, the dig swing of the hand, the focus tracker and the pause panel's mailbox line.
#include "app/scene/GamePiecesRig.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/Compass.h"
#include "player/CompassNeedle.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "player/PlayerRig.h"
#include "rewards/EmailWork.h"
#include "shell/settings/DetectFocus.h"
#include "shell/settings/PausePanel.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {
namespace {

using namespace uib;

// The arm at rest, and a dig: the hand with its block thrusts forward and tips down, then comes
// back. Short, so a held button digs again before the swing is old.
std::shared_ptr<const anim::AnimatorController> ArmController() {
    auto idle = std::make_shared<anim::AnimationClip>("Arm Idle", 1.0f, true);
    auto dig = std::make_shared<anim::AnimationClip>(kDigState, 0.28f, false);
    const std::string hand = "BlockHolder";
    dig->Move(hand, 0, Vector3(0)).Move(hand, 0.1f, Vector3(-0.06f, -0.07f, 0.16f)).Move(hand, 0.28f, Vector3(0));
    dig->Turn(hand, 0, Vector3(0)).Turn(hand, 0.1f, Vector3(38, -12, 0)).Turn(hand, 0.28f, Vector3(0));

    auto c = std::make_shared<anim::AnimatorController>("Arm");
    c->AddTrigger(kDigState);
    const int idleState = c->AddState(anim::AnimatorController::kRoot, kArmIdleState, c->AddClip(idle));
    const int digState = c->AddState(anim::AnimatorController::kRoot, kDigState, c->AddClip(dig));
    // every press starts the swing again, even halfway through the last one
    c->AddAnyStateTransition(anim::Target::ToState(digState)).If(kDigState).Duration(0.04f).CanTransitionToSelf();
    c->AddTransition(digState, idleState).ExitTime(1).Duration(0.08f);
    return c;
}

anim::Animator* BuildArm(const PlayerRig& player) {
    if (!player.firstPerson || !player.firstPerson->arm || !player.player) return nullptr;
    auto* animator = player.firstPerson->arm->gameObject()->AddComponent<anim::Animator>();
    animator->controller = ArmController();
    Handle<anim::Animator> arm = animator->handle<anim::Animator>();
    const int dig = player.player->digHash;
    player.player->anim = [arm, dig] {
        if (anim::Animator* a = arm.Get()) a->SetTrigger(dig);
    };
    return animator;
}

// A round dial in the column of buttons at the top left, under the pause and headset buttons
// (the top middle holds the hints and the lessons): a mark for straight ahead and the needle.
void BuildCompass(Scene& scene, const PlayerRig& player, GameObject* hud, GamePieces& out) {
    texts::Register({{"起点", "Start"}});
    // a pale rim around a dark face, so the dial reads on the sky as on the land
    GameObject* dial = Box(scene, kCompassName, hud, {0, 1}, {108, 108}, {86, -176});
    Fill(dial, Vector4(0.95f, 0.96f, 0.98f, 0.7f), 54)->raycastTarget = false;
    GameObject* face = Box(scene, "Face", dial, {0.5f, 0.5f}, {100, 100});
    Fill(face, Vector4(0.08f, 0.09f, 0.12f, 0.8f), 50)->raycastTarget = false;
    GameObject* ahead = Box(scene, "Ahead Mark", dial, {0.5f, 1}, {6, 14}, {0, -8});
    Fill(ahead, Vector4(1, 1, 1, 0.8f), 3)->raycastTarget = false;
    GameObject* needleObject = Box(scene, "Needle", dial, {0.5f, 0.5f}, {78, 78});
    out.needle = needleObject->AddComponent<CompassNeedleGraphic>();
    out.needle->color = Vector4(0.93f, 0.33f, 0.20f, 1);
    out.needle->raycastTarget = false;
    GameObject* caption = Box(scene, "Caption", dial, {0.5f, 0}, {160, 30}, {0, -30});
    Label(caption, "起点", 22, ui::TextAnchor::MiddleCenter, kBody)->raycastTarget = false;

    out.compass = dial->AddComponent<Compass>();
    out.compass->CompassNeedle = needleObject->GetComponent<ui::RectTransform>();
    if (player.body) {
        // under the body, so its turn toward the start is counted from where the player faces
        out.compassPointer = scene.CreateObject("Compass Pointer", player.body);
        out.compass->compassTransform = &out.compassPointer->transform();
    }
}

// The service mailbox under the pause panel's buttons; it shows only when the host has one.
rewards::EmailWork* BuildPauseMailbox(Scene& scene, GameObject* hud) {
    auto* pause = hud->GetComponentInChildren<shell::PausePanel>(true);
    Transform* window = pause ? pause->transform().Find("Window") : nullptr;
    if (!window) return nullptr;
    texts::Register({{"客服邮箱：", "Support e-mail: "}});
    GameObject* line = Box(scene, "Support Mailbox", window->gameObject(), {0.5f, 0}, {520, 40}, {0, 14});
    auto* mailbox = line->AddComponent<rewards::EmailWork>();
    GameObject* address = Box(scene, "Address", line, {0, 0.5f}, {300, 40}, {220, 0});
    ui::Text* text = Label(address, "", 24, ui::TextAnchor::MiddleLeft, kBody);
    GameObject* caption = Box(scene, "Caption", address, {0, 0.5f}, {220, 40}, {-220, 0});
    Label(caption, "客服邮箱：", 24, ui::TextAnchor::MiddleRight, kBody);
    address->SetActive(false);
    mailbox->EmailText = text->handle<ui::Text>();
    return mailbox;
}

}  // namespace

GamePieces BuildGamePieces(Scene& scene, const PlayerRig& player, GameObject* hud) {
    GamePieces out;
    if (hud) BuildCompass(scene, player, hud, out);
    out.arm = BuildArm(player);
    out.focus = scene.CreateObject("Focus")->AddComponent<shell::DetectFocus>();
    if (hud) out.mailbox = BuildPauseMailbox(scene, hud);
    return out;
}

}  // namespace ew::app
