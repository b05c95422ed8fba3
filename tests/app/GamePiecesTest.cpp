// The pieces of the assembled game scene that sit on the player and the interface: the compass
// is on the game's canvas and its needle follows the player's turning, a dig swings the hand and
// it comes back to rest, the focus tracker hears the application, and the pause panel's mailbox
// line shows what the host answers.
#include <gtest/gtest.h>

#include "support/HeadlessGame.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/scene/GamePiecesRig.h"
#include "engine/anim/Animator.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/Compass.h"
#include "player/CompassNeedle.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "rewards/EmailWork.h"
#include "shell/settings/DetectFocus.h"
#include "shell/settings/PausePanel.h"

namespace ew::app {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A headless game in its own data folder and preference store, built at once (no start screen).
struct Game : test::HeadlessGame {
    explicit Game(const std::string& name) : HeadlessGame("emberwild-pieces-" + name) {}
    Scene& objects() { return engine().scene(); }
    Compass* compass() { return objects().FindObjectOfType<Compass>(true); }
    anim::Animator* arm() {
        Transform* a = scene().player.firstPerson ? scene().player.firstPerson->arm : nullptr;
        return a ? a->gameObject()->GetComponent<anim::Animator>() : nullptr;
    }
};

// The needle's way on the screen as an angle, degrees clockwise from pointing right.
float NeedleAngle(const Compass& compass) {
    auto* needle = compass.CompassNeedle->gameObject()->GetComponent<CompassNeedleGraphic>();
    const Vector2 d = needle->PointDirection();
    return glm::degrees(std::atan2(d.y, d.x));
}

float Wrapped(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

TEST(GamePieces, EachIsInTheGameSceneAndWired) {
    Game game("wired");
    ASSERT_TRUE(game.setup->gameBuilt());
    game.Frames(2);
    PlayerRig& player = game.scene().player;

    Compass* compass = game.compass();
    ASSERT_NE(compass, nullptr) << "the game scene builds its pieces (BuildGamePieces)";
    ASSERT_NE(compass->CompassNeedle, nullptr);
    EXPECT_NE(compass->CompassNeedle->gameObject()->GetComponent<CompassNeedleGraphic>(), nullptr);
    ui::Canvas* canvas = compass->gameObject()->GetComponentInParent<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject()->name, "Game Canvas") << "on the game's own interface";
    EXPECT_TRUE(compass->gameObject()->activeInHierarchy());
    ASSERT_NE(compass->compassTransform, nullptr);
    EXPECT_TRUE(compass->compassTransform->IsChildOf(&player.body->transform())) << "it turns with the player";

    anim::Animator* arm = game.arm();
    ASSERT_NE(arm, nullptr);
    EXPECT_NE(arm->controller, nullptr);
    EXPECT_TRUE(arm->HasParameter("Dig"));
    EXPECT_TRUE(player.player->anim) << "the player's dig reaches the arm";

    ASSERT_NE(game.objects().FindObjectOfType<shell::DetectFocus>(true), nullptr);
    game.engine().SendApplicationFocus(false);
    EXPECT_FALSE(shell::DetectFocus::focused());
    game.engine().SendApplicationFocus(true);
    EXPECT_TRUE(shell::DetectFocus::focused());
}

TEST(GamePieces, TheNeedleTurnsAgainstThePlayersTurn) {
    Game game("turn");
    game.Frames(3);
    Compass* compass = game.compass();
    ASSERT_NE(compass, nullptr) << "the game scene builds its pieces (BuildGamePieces)";
    Transform& body = game.scene().player.body->transform();
    // a new world puts the player right above the start: stand off it to the east, so it lies west
    body.SetPosition(Vector3(30, body.position().y, 10));
    game.scene().physics->SyncTransforms();
    game.Frames(1);
    const float yaw0 = body.eulerAngles().y;
    const float angle0 = NeedleAngle(*compass);
    // facing yaw, the start (yaw 270, west) lies at 270 - yaw to the right; on the screen that is
    // 270 - yaw - 90 degrees clockwise from pointing right
    EXPECT_NEAR(Wrapped(angle0 - (180 - yaw0)), 0, 1.0f);

    Input::SetAxis("Mouse X", 1);
    game.Frames(10);
    Input::SetAxis("Mouse X", 0);
    game.Frames(1);
    const float turned = Wrapped(body.eulerAngles().y - yaw0);
    ASSERT_GT(std::abs(turned), 5.0f) << "the mouse turns the player";
    EXPECT_NEAR(Wrapped(NeedleAngle(*compass) - angle0), -turned, 1.0f)
        << "turning right swings the start to the left";
}

TEST(GamePieces, ADigSwingsTheHandAndItComesBackToRest) {
    Game game("dig");
    game.Frames(5);
    anim::Animator* arm = game.arm();
    ASSERT_NE(arm, nullptr) << "the game scene builds its pieces (BuildGamePieces)";
    Transform& hand = game.scene().player.blockHolder->transform();
    const Vector3 restPosition = hand.localPosition;
    const Quaternion restRotation = hand.localRotation;
    EXPECT_EQ(arm->currentStateName(), kArmIdleState);

    Input::PressButton("Dig");
    game.Frames(1);
    Input::ReleaseButton("Dig");
    game.Frames(5);
    EXPECT_EQ(arm->currentStateName(), kDigState);
    EXPECT_GT(glm::length(hand.localPosition - restPosition), 0.01f) << "the hand thrusts forward";
    EXPECT_LT(std::abs(glm::dot(hand.localRotation, restRotation)), 0.999f) << "and tips";

    game.Frames(45);
    EXPECT_EQ(arm->currentStateName(), kArmIdleState);
    EXPECT_LT(glm::length(hand.localPosition - restPosition), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(hand.localRotation, restRotation)), 0.9999f);
}

// The pause panel's mailbox line, with a host that has an address and one that has none.
struct MailboxCase {
    const char* answer;
    bool shows;
};

TEST(GamePieces, ThePauseMailboxShowsTheHostsAddressOrNothing) {
    for (const MailboxCase& c : {MailboxCase{"help@emberwild.example", true}, MailboxCase{"-1", false}}) {
        SCOPED_TRACE(c.answer);
        Game game("mail");
        game.Frames(2);
        auto host = std::make_shared<ScriptedHost>();
        host->answers = {{"SetEmail", c.answer}};
        HostBridge::SetHost(host);
        auto* mailbox = game.objects().FindObjectOfType<rewards::EmailWork>(true);
        ASSERT_NE(mailbox, nullptr) << "the game scene builds its pieces (BuildGamePieces)";
        auto* pause = game.objects().FindObjectOfType<shell::PausePanel>(true);
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(mailbox->transform().IsChildOf(&pause->transform()));

        pause->gameObject()->SetActive(true);
        game.Frames(2);
        EXPECT_EQ(host->CountCalls("SetEmail"), 1);
        ui::Text* address = mailbox->EmailText.Get();
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(address->gameObject()->activeInHierarchy(), c.shows);
        if (c.shows) {
            EXPECT_EQ(address->text, c.answer);
        }
    }
}

}  // namespace
}  // namespace ew::app
