// The creatures' state machines driven by the parameters their controllers write, run in engine
// frames as in a headless game: the states they reach and what the parts do there (legs swing,
// wings beat, the lid comes off), the idle actions chosen on entering the idle sub-machine, and
// the hatchling's poses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "creatures/art/CreatureAnimators.h"
#include "creatures/art/Models.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::creature_art {
namespace {

using Type = Creature::CreatureType;

// Holds one model at a time in an engine of its own. A test writes parameters through animator,
// runs frames of a sixtieth of a second, then reads the state name or a part's transform. model
// and animator must be set together, because Part searches the one and State reads the other.
// Building a second model leaves the first in the scene, but the helpers follow the newest.
class CreatureAnimation : public ::testing::Test {
protected:
    // The idle actions are picked at random, so a fixed seed makes the sequence of picks the same
    // on every run.
    void SetUp() override { Random::InitState(1234); }

    GameObject* Dragon() {
        model = BuildDragon(engine.scene(), Type::GreenDragon);
        animator = ModelAnimator(*model);
        return model;
    }
    // Walks the whole tree below the root and keeps the last match, so a name should occur once in
    // a model. The root's own name is not compared. The name must exist, because the pointer is
    // dereferenced without a check.
    Transform& Part(const char* name) {
        Transform* t = nullptr;
        std::function<void(Transform&)> find = [&](Transform& at) {
            for (Transform* c : at.children()) {
                if (c->gameObject()->name == name)
                    t = c;
                find(*c);
            }
        };
        find(model->transform());
        return *t;
    }
    void Run(float seconds) {
        // Rounding to the nearest frame count keeps a product that lands just under a whole number
        // from losing a frame: 0.4 s is 24 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            engine.Frame(1.0f / 60);
    }
    // The largest change of a part's rotation, in degrees, over `seconds` of frames.
    float Sweep(const char* part, float seconds) {
        // A copy of the pose on entry, and every later frame is measured against it. A part
        // swinging 30 degrees to either side therefore gives about 30 when the sweep starts in the
        // middle and about 60 when it starts at one end.
        Quaternion start = Part(part).localRotation;
        float most = 0;
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            engine.Frame(1.0f / 60);
            most = std::max(most, math::Angle(start, Part(part).localRotation));
        }
        return most;
    }
    std::string State() const { return animator->currentStateName(); }

    Engine engine;
    GameObject* model = nullptr;
    anim::Animator* animator = nullptr;
};

TEST_F(CreatureAnimation, TheDragonHasTheParametersItsControllerWrites) {
    Dragon();
    auto controller = MakeDragonController();
    const struct {
        const char* name;
        anim::ParameterType type;
    } expected[] = {{"Stand", anim::ParameterType::Bool},       {"Swim", anim::ParameterType::Bool},
                    {"Grounded", anim::ParameterType::Bool},    {"Fly", anim::ParameterType::Bool},
                    {"Jump", anim::ParameterType::Bool},        {"Fall", anim::ParameterType::Bool},
                    {"Shift", anim::ParameterType::Bool},       {"Vertical", anim::ParameterType::Float},
                    {"DragoFloat", anim::ParameterType::Float}, {"Death", anim::ParameterType::Trigger},
                    {"DragoInt", anim::ParameterType::Int}};
    for (const auto& e : expected) {
        int i = controller->FindParameter(e.name);
        // Has to stop the test here: a missing parameter gives a negative index, which the cast
        // below would turn into a huge one.
        ASSERT_GE(i, 0) << e.name;
        EXPECT_EQ(controller->parameters[static_cast<std::size_t>(i)].type, e.type) << e.name;
    }
    // Grounded starts out true, which is why the other tests get a standing dragon without writing
    // it first.
    EXPECT_TRUE(controller->parameters[static_cast<std::size_t>(controller->FindParameter("Grounded"))].defaultBool);
    EXPECT_EQ(MakePonyController()->FindParameter("Flying") >= 0, true);
    // Read by position, so State has to stay the egg's first parameter. Its default of 2 is the
    // value that means a whole egg, the same one the egg test writes to close the shell again.
    EXPECT_EQ(MakeEggController()->parameters[0].name, "State");
    EXPECT_EQ(MakeEggController()->parameters[0].defaultInt, 2);
}

TEST_F(CreatureAnimation, WalkingSwingsTheLegsInDiagonalPairsAndStoppingStandsStill) {
    Dragon();
    Run(0.5f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_LT(Sweep("LegFL", 1.0f), 1.0f) << "standing legs stay put";
    animator->SetFloat("Vertical", 8);
    // These 24 frames let the change from Idle finish before the state is read and the swing is
    // measured.
    Run(0.4f);
    EXPECT_EQ(State(), "Locomotion");
    EXPECT_GT(Sweep("LegFL", 0.8f), 25.0f);
    // a diagonal pair moves together, the legs of one side against each other
    float fl = math::EulerAngles(Part("LegFL").localRotation).x, br = math::EulerAngles(Part("LegBR").localRotation).x;
    float fr = math::EulerAngles(Part("LegFR").localRotation).x;
    // Euler angles may come back between 0 and 360, where a small backward swing reads as a large
    // number. Angles above 180 are moved below zero, so 340 becomes -20 and can be compared with
    // 20.
    auto signed180 = [](float a) { return a > 180 ? a - 360 : a; };
    EXPECT_NEAR(signed180(fl), signed180(br), 1.0f);
    // The two front legs mirror each other: with the left at 20 and the right at 340, the right
    // becomes -20 and its negative matches the left.
    EXPECT_NEAR(signed180(fl), -signed180(fr), 1.0f);
    animator->SetFloat("Vertical", 0);
    Run(0.5f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(CreatureAnimation, FlyingBeatsTheWingsAndGlidingHoldsThemOut) {
    Dragon();
    Run(0.2f);
    animator->SetBool("Fly", true);
    animator->SetBool("Grounded", false);
    Run(0.4f);
    EXPECT_EQ(State(), "Flight");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsTag("Fly"));
    EXPECT_GT(Sweep("WingL", 0.6f), 60.0f) << "a full wing beat";
    animator->SetFloat("DragoFloat", 1);
    // A short wait before measuring, so that the end of the last wing beat does not count as
    // movement of the glide.
    Run(0.1f);
    EXPECT_LT(Sweep("WingL", 2.0f), 12.0f) << "a glide barely moves the wings";
    // Grounded is still false here, so leaving flight leads to Fall; only setting it true below
    // brings the dragon back to Idle.
    animator->SetBool("Fly", false);
    Run(0.5f);
    EXPECT_EQ(State(), "Fall") << "stopping flight in the air falls";
    animator->SetBool("Grounded", true);
    Run(0.4f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(CreatureAnimation, AnyStateParametersReachSwimJumpFallAndDeath) {
    struct Case {
        const char* name;
        std::function<void(anim::Animator&)> set;
        const char* state;
    } cases[] = {
        {"swim", [](anim::Animator& a) { a.SetBool("Swim", true); }, "Swim"},
        {"jump", [](anim::Animator& a) { a.SetBool("Jump", true); }, "Jump"},
        {"fall", [](anim::Animator& a) { a.SetBool("Fall", true), a.SetBool("Grounded", false); }, "Fall"},
        {"death", [](anim::Animator& a) { a.SetTrigger("Death"); }, "Death"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh dragon, because a bool set by the case before would stay set and
        // could hold the old state.
        Dragon();
        Run(0.2f);
        c.set(*animator);
        Run(0.4f);
        EXPECT_EQ(State(), c.state) << c.name;
    }
    // Death has to stay the last case in the table, since after the loop Part still looks at the
    // model of the last case.
    Run(1.0f);  // the dead dragon lies on its side
    // The quaternion is written with w first, so this is the unrotated pose and the angle tells
    // how far the body has tipped over.
    EXPECT_GT(math::Angle(Quaternion(1, 0, 0, 0), Part("Body").localRotation), 60.0f);
}

TEST_F(CreatureAnimation, RestingEntersTheIdleActionsWhoseBehaviourPicksWhatToPlay) {
    Dragon();
    Run(0.1f);
    animator->SetBool("Stand", true);
    // Indexed directly by DragoInt, so the first entry is only a filler: a pick of 3 expects Roar,
    // while 6 and 7 have no entry and expect Breathe.
    const std::string actions[] = {"", "LookAround", "Sit", "Roar", "Scratch", "StretchWings"};
    std::set<std::string> seen;
    for (int round = 0; round < 12; ++round) {
        // each rest: two breaths of Idle, then an action, then Idle again
        for (int i = 0; i < 600 && State() == "Idle"; ++i)
            engine.Frame(1.0f / 60);
        // Read as soon as the state has left Idle, while the value is still the one that chose the
        // action now playing.
        int pick = animator->GetInteger("DragoInt");
        ASSERT_GE(pick, 1);
        ASSERT_LE(pick, 7);
        std::string expected = pick <= 5 ? actions[pick] : "Breathe";
        EXPECT_EQ(State(), expected) << "DragoInt " << pick;
        seen.insert(State());
        // At most 400 frames, about 6.7 s, so an action that never ends fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 400 && State() != "Idle"; ++i)
            engine.Frame(1.0f / 60);
        EXPECT_EQ(State(), "Idle");
    }
    // Six names are possible, the five in the table and Breathe; repeats are allowed, but twelve
    // rounds must show at least four of them.
    EXPECT_GE(seen.size(), 4u) << "the picks vary";
    auto behaviours = animator->GetBehaviours<RandomBehavior>();
    ASSERT_EQ(behaviours.size(), 1u);
    // The count goes up by one for each rest, so twelve rounds from a new dragon must give exactly
    // 12.
    EXPECT_EQ(behaviours[0]->tired, 12) << "every entry came from the state tagged Idle";
}

TEST_F(CreatureAnimation, TheFiftiethRestFromIdleIsASleep) {
    Dragon();
    RandomBehavior* behaviour = animator->GetBehaviours<RandomBehavior>()[0];
    // Puts the counter one short of fifty, so the next rest is the fiftieth without playing the
    // others.
    behaviour->tired = 49;
    Run(0.1f);
    animator->SetBool("Stand", true);
    for (int i = 0; i < 600 && State() == "Idle"; ++i)
        engine.Frame(1.0f / 60);
    // The sleep is a value outside the usual 1 to 7. With Stand set, -1 leads to Sleep; the
    // hatchling test sets the same -1 without Stand and gets HatchSleep.
    EXPECT_EQ(animator->GetInteger("DragoInt"), -1);
    EXPECT_EQ(State(), "Sleep");
    EXPECT_EQ(behaviour->tired, 0);
    Run(1.0f);
    EXPECT_LT(Part("EyeL").localScale.y, 0.3f) << "asleep with the eyes shut";
}

TEST_F(CreatureAnimation, WalkingOffInterruptsAnIdleAction) {
    Dragon();
    Run(0.1f);
    animator->SetBool("Stand", true);
    for (int i = 0; i < 600 && State() == "Idle"; ++i)
        engine.Frame(1.0f / 60);
    // Which action plays depends on the random pick, so the tag they share is checked instead of a
    // name.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo().IsTag("Idle Action"));
    animator->SetBool("Stand", false);
    animator->SetFloat("Vertical", 8);
    Run(0.5f);
    EXPECT_EQ(State(), "Locomotion");
}

TEST_F(CreatureAnimation, AHatchlingHoldsThePoseItsNegativeDragoIntNames) {
    const char* poses[] = {"HatchSleep", "HatchStretch", "HatchHop"};
    for (int k = 1; k <= 3; ++k) {
        Dragon();
        animator->SetInteger("DragoInt", -k);  // set right after the copy is made, as the egg screen does
        // Three seconds show that the pose is held and does not fall back to Idle after playing
        // once.
        Run(3.0f);
        EXPECT_EQ(State(), poses[k - 1]) << "DragoInt " << -k;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsTag("Hatch"));
    }
}

TEST_F(CreatureAnimation, TheEggWobblesWholeAndOpensWhenHatched) {
    // Both members are set by hand, since Dragon() is the only builder helper and Part and State
    // must look at the egg.
    model = BuildEgg(engine.scene());
    animator = ModelAnimator(*model);
    Run(0.1f);
    EXPECT_EQ(State(), "Whole");
    const Vector3 closed = Part("EggTop").localPosition;
    EXPECT_GT(Sweep("Egg", 2.0f), 5.0f) << "a whole egg rocks";
    // The position is relative to the lid's parent, so the rocking of the shell does not count and
    // only a lid coming loose would show.
    EXPECT_LT(glm::distance(Part("EggTop").localPosition, closed), 0.01f);
    animator->SetInteger("State", 1);
    // Early enough to catch the lid still moving; the further second below lets the opening run to
    // its end.
    Run(0.3f);
    EXPECT_EQ(State(), "Opening");
    Run(1.0f);
    EXPECT_EQ(State(), "Opened");
    EXPECT_GT(glm::distance(Part("EggTop").localPosition, closed), 0.5f) << "the lid is off";
    Vector3 off = Part("EggTop").localPosition;
    Run(1.0f);
    EXPECT_LT(glm::distance(Part("EggTop").localPosition, off), 1e-4f) << "and stays off";
    animator->SetInteger("State", 2);
    Run(0.5f);
    EXPECT_EQ(State(), "Whole");
    EXPECT_LT(glm::distance(Part("EggTop").localPosition, closed), 0.03f);
}

TEST_F(CreatureAnimation, ThePonyWalksAndGallopsInTheAirWhenFlying) {
    model = BuildPony(engine.scene());
    animator = ModelAnimator(*model);
    Run(0.2f);
    // Unlike the dragon, the pony is already in Locomotion before anything is written to its
    // parameters.
    EXPECT_EQ(State(), "Locomotion");
    EXPECT_GT(Sweep("LegFL", 0.7f), 35.0f);
    animator->SetBool("Flying", true);
    Run(0.5f);
    EXPECT_EQ(State(), "Fly");
    float front = math::EulerAngles(Part("LegFL").localRotation).x;
    // Forward is a negative turn about x, which may read as 315 or as -45; both become 45 here. A
    // leg 40 degrees back gives -40 and fails.
    EXPECT_GT(front > 180 ? 360 - front : -front, 35.0f) << "the front legs reach forward";
}

}  // namespace
}  // namespace ew::creature_art
