// Riding: the creature panel's ride and love buttons, a dragon carrying the player through the
// air and breathing fire that lights the leaves looked at, dismounting, and the pony, which is
// ridden on the ground, keeps wandering near the player and shows hearts when fully happy.
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "blocks/CubeBlocks.h"
#include "creatures/PonyMenu.h"
#include "engine/physics/CharacterController.h"
#include "world/Terrain.h"

namespace ew {
namespace {

using test::CreatureFixture;
using test::PlayerFixture;

constexpr float kFloorTop = 0.5f;

// A floor with the player on it, the in-game dismount and fire buttons (hidden until a ride), and
// the creature panel's actions.
struct RideFixture : CreatureFixture {
    GameObject* dismount = nullptr;
    GameObject* fire = nullptr;
    PonyMenu* menu = nullptr;

    explicit RideFixture(const char* name) : CreatureFixture(true, name) {
        host->rewardedMethods.insert("AdorationVideo");
        Floor(-30, 30, -30, 30);
        Frames(1);
        Place(Vector3(0, PlayerFixture::StandingHeight(kFloorTop), 0));
        dismount = engine.scene().CreateObject("dismountButton");
        fire = engine.scene().CreateObject("fireButton");
        dismount->SetActive(false);
        fire->SetActive(false);
        rig.input->dismountButton = dismount->handle();
        rig.input->fireButton = fire->handle();
        menu = engine.scene().CreateObject("PonyPanel")->AddComponent<PonyMenu>();
        menu->gameManager = &board;
        menu->dismountButton = dismount->handle();
        menu->fireButton = fire->handle();
    }
    // Makes `c` the target the panel acts on, as the game manager does for the nearest one seen.
    void Target(MoxAIController* c) { board.target = c; }
};

TEST(Riding, ADragonFliesThePlayerBreathesFireThatLightsLeavesAndIsLeftWhereItIs) {
    RideFixture f("ride-dragon");
    MoxDragonController* dragon = f.Dragon(Vector3(3, kFloorTop + 0.02f, 0));
    dragon->creature->Happiness(1);
    f.Target(dragon);
    f.menu->MountPony();

    EXPECT_TRUE(f.body().mounted);
    EXPECT_TRUE(f.body().fly) << "a dragon carries its rider through the air";
    EXPECT_TRUE(dragon->ridden);
    EXPECT_EQ(dragon->transform().parent(), &f.rig.camera->transform());
    EXPECT_EQ(dragon->transform().localPosition, dragon->mountOffset);
    EXPECT_LT(dragon->mountOffset.y, -1.8f) << "the rider's view clears the dragon's head";
    EXPECT_FALSE(dragon->controller->enabled());
    EXPECT_TRUE(f.dismount->activeSelf());
    EXPECT_TRUE(f.fire->activeSelf()) << "a dragon breathes fire";
    f.Frames(2);
    anim::Animator* anim = f.AnimatorOf(dragon);
    EXPECT_TRUE(anim->GetBool("Fly"));
    EXPECT_FALSE(anim->GetBool("Grounded"));

    // fly north at the riding speed; the dragon stays under the view
    const Vector3 from = f.Position();
    Input::SetAxis("Vertical", 1);
    f.Seconds(1);
    Input::SetAxis("Vertical", 0);
    EXPECT_NEAR(f.Position().z - from.z, 15, 1.0f);
    EXPECT_NEAR(
        glm::distance(dragon->transform().position(), f.rig.camera->transform().TransformPoint(dragon->mountOffset)), 0,
        1e-3f);

    // leaves ahead at eye height; holding "Fire" breathes and lights them
    const Vector3 eye = f.rig.camera->transform().position();
    const WorldPos target = Terrain::GetBlockPos(eye + f.rig.camera->transform().forward() * 6.0f);
    f.world->SetBlockFromUser(target.x, target.y, target.z, NewBlock<BlockLeaves>());
    f.Frames(2);
    Input::PressButton("Fire");
    f.Frames(3);
    EXPECT_TRUE(dragon->fire.isPlaying());
    f.Seconds(0.6f);
    BlockRef burning = f.world->GetBlock(target.x, target.y, target.z);
    ASSERT_NE(burning, nullptr);
    EXPECT_TRUE(burning->isFire) << "the leaves burn";
    Input::ReleaseButton("Fire");
    f.Frames(2);
    EXPECT_FALSE(dragon->fire.isPlaying()) << "only while Fire is held";

    // climb, then leave it in the air: it stays where it was, falls from its next steps on
    Input::PressButton("Jump");
    f.Seconds(1);
    Input::ReleaseButton("Jump");
    f.Frames(1);
    const Vector3 left = dragon->transform().position();
    Input::PressButton("Dismount");
    f.Frames(1);
    EXPECT_FALSE(f.body().mounted);
    EXPECT_FALSE(f.body().fly);
    EXPECT_FALSE(dragon->ridden);
    EXPECT_EQ(dragon->transform().parent(), nullptr);
    EXPECT_TRUE(dragon->controller->enabled());
    EXPECT_FALSE(f.dismount->activeSelf());
    EXPECT_FALSE(f.fire->activeSelf());
    EXPECT_FALSE(anim->GetBool("Fly"));
    EXPECT_NEAR(glm::distance(dragon->transform().position(), left), 0, 0.05f);
    f.Seconds(1);
    EXPECT_LT(dragon->transform().position().y, left.y - 0.1f);
}

TEST(Riding, APonyIsRiddenOnTheGroundWithoutFire) {
    RideFixture f("ride-pony");
    MoxPonyController* pony = f.Pony(Vector3(-3, kFloorTop + 0.02f, 0));
    pony->creature->Happiness(1);
    f.Target(pony);
    f.menu->MountPony();
    EXPECT_TRUE(f.body().mounted);
    EXPECT_FALSE(f.body().fly);
    EXPECT_EQ(pony->transform().localPosition, Vector3(0, -1.95f, 0.62f));
    EXPECT_TRUE(f.dismount->activeSelf());
    EXPECT_FALSE(f.fire->activeSelf()) << "no fire button on a pony";
    const Vector3 from = f.Position();
    Input::SetAxis("Vertical", 1);
    f.Seconds(1);
    Input::SetAxis("Vertical", 0);
    EXPECT_NEAR(f.Position().z - from.z, 15, 1.0f) << "ridden at the riding speed, on foot";
    EXPECT_NEAR(f.Position().y, from.y, 0.1f);
    Input::PressButton("Dismount");
    f.Frames(1);
    EXPECT_EQ(pony->transform().parent(), nullptr);
    EXPECT_TRUE(pony->canMove);
}

TEST(Riding, ThePanelRidesOnlyAHappyEnoughCreatureAndTheLoveVideoMakesItFullyHappy) {
    RideFixture f("ride-love");
    MoxDragonController* dragon = f.Dragon(Vector3(3, kFloorTop + 0.02f, 0));
    dragon->creature->happiness = 0.9f;  // never fully happy yet
    f.Target(dragon);
    f.menu->MountPony();
    EXPECT_FALSE(f.body().mounted);
    EXPECT_FALSE(f.dismount->activeSelf());
    EXPECT_EQ(f.host->CountCalls("ControlAD"), 1) << "the press itself still shows the advert";

    // asked about the video, the dragon stands still; saying no changes nothing
    f.menu->LoveButton();
    f.Frames(1);  // the message box shows its queue in its own step
    EXPECT_TRUE(dragon->Chatting);
    ASSERT_TRUE(f.box->currentMessage().has_value());
    EXPECT_EQ(f.box->currentMessage()->Title, "飞龙的喜爱");
    EXPECT_EQ(f.box->currentMessage()->MsgType, MoxMsgBoxType::ADVERT);
    f.box->ButtonNo_OnClick();
    f.Frames(1);
    EXPECT_FALSE(dragon->Chatting);
    EXPECT_NEAR(dragon->creature->happiness, 0.9f, 1e-4f);

    f.menu->LoveButton();
    f.Frames(1);
    f.box->ButtonAdvert_OnClick();
    f.Frames(3);  // the host reports the video watched
    EXPECT_EQ(f.host->CountCalls("AdorationVideo"), 1);
    EXPECT_FALSE(dragon->Chatting);
    EXPECT_TRUE(dragon->creature->HasBeenMaxHappiness);
    EXPECT_TRUE(dragon->CanMount());
    f.menu->MountPony();
    EXPECT_TRUE(f.body().mounted);
}

TEST(Pony, KeepsWanderingNearThePlayerStopsSinkingAtSevenPointThreeAndShowsHeartsWhenFull) {
    RideFixture f("pony");
    MoxPonyController* pony = f.Pony(Vector3(3, kFloorTop + 0.02f, 0));
    MoxDragonController* dragon = f.Dragon(Vector3(-20, kFloorTop + 0.02f, 20));
    const Vector3 start = pony->transform().position();
    f.Seconds(3);
    EXPECT_GT(glm::distance(pony->transform().position(), start), 1.0f) << "no facing the player: it wanders on";

    MoxPonyController* high = f.Pony(Vector3(15, 12, -15));
    f.Seconds(2);
    const float y = high->transform().position().y;
    EXPECT_LE(y, MoxPonyController::kLowestHeight);
    EXPECT_GT(y, MoxPonyController::kLowestHeight - 0.5f);

    EXPECT_FALSE(pony->heartParticles.isPlaying());
    pony->creature->Happiness(1);
    dragon->creature->Happiness(1);
    EXPECT_TRUE(pony->heartParticles.isPlaying()) << "full happiness restarts the hearts";
    EXPECT_FALSE(dragon->heartParticles.isPlaying()) << "a dragon shows no hearts";
}

}  // namespace
}  // namespace ew
