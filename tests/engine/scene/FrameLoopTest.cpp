/*
 * Drives an engine frame by frame with chosen time steps and checks which callbacks run, in which
 * order and how often. Recorder components, routines and hooks append to the shared log g_log,
 * which a test compares with an exact list of strings; step counters, handles and clocks cover
 * what the log can't show. The log is global, so the fixture empties it before each test, and some
 * tests clear it again to look at one frame alone. Small components that create or destroy objects
 * from inside Update cover changes made while a frame is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace ew {
namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { g_log.push_back(name + ".Awake"); }
    void Start() override { g_log.push_back(name + ".Start"); }
    void FixedUpdate() override { g_log.push_back(name + ".Fixed"); }
    void Update() override { g_log.push_back(name + ".Update"); }
    void LateUpdate() override { g_log.push_back(name + ".Late"); }
    void OnDestroy() override { g_log.push_back(name + ".OnDestroy"); }
};

// Both coroutines loop forever, so they end only when something outside stops them.
// DeactivationStopsRoutinesAndSkipsSteps relies on that to count two live routines.
class RoutineUser : public Component {
public:
    void Start() override {
        StartRoutine(WaitNext());
        StartRoutine(WaitEnd());
    }
    Routine WaitNext() {
        for (;;) {
            co_await NextFrame{};
            g_log.push_back("routine.next");
        }
    }
    Routine WaitEnd() {
        for (;;) {
            co_await EndOfFrame{};
            g_log.push_back("routine.end");
        }
    }
};

class FrameLoop : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine;
};

TEST_F(FrameLoop, RunsTheStepsInTheDocumentedOrder) {
    GameObject* a = engine.scene().CreateObject("a");
    a->AddComponent<Recorder>("A");
    engine.scene().CreateObject("b")->AddComponent<Recorder>("B");
    a->AddComponent<RoutineUser>();
    engine.AddFixedStepHook([](float) { g_log.push_back("physics"); });
    engine.SetRenderHook([] { g_log.push_back("render"); });
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "B.Awake"}));
    g_log.clear();

    // 0.02 s pays for exactly one fixed step. The two routines differ here: the end-of-frame wait
    // resumes within this same frame, while the next-frame wait first logs in the frame after,
    // between Update and LateUpdate.
    engine.Frame(0.02f);
    // Start before the first step; routines started in Start wait for their first resume
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "B.Start", "A.Fixed", "B.Fixed", "physics", "A.Update",
                                               "B.Update", "A.Late", "B.Late", "render", "routine.end"}));
    g_log.clear();
    engine.Frame(0.01f);  // not enough for a fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Update", "B.Update", "routine.next", "A.Late", "B.Late", "render",
                                               "routine.end"}));
}

TEST_F(FrameLoop, ConsumesAccumulatedTimeInFixedSteps) {
    engine.scene().CreateObject("a")->AddComponent<Recorder>("A");
    int steps = 0;
    engine.AddFixedStepHook([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step at all; the
    // whole second still has to give 1.0 / 0.02 = 50.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);  // one second
    EXPECT_EQ(steps, 50);
    engine.Frame(0.07f);
    EXPECT_EQ(steps, 53);  // 0.06 consumed, 0.01 carried over
    engine.Frame(0.01f);
    EXPECT_EQ(steps, 54);
}

class Spawner : public Component {
public:
    void Update() override {
        // Without the flag every Update would add another object, and the second frame's log would
        // hold a further L.Awake.
        if (!spawned) {
            spawned = true;
            gameObject()->scene().CreateObject("late")->AddComponent<Recorder>("L");
        }
    }
    bool spawned = false;
};

TEST_F(FrameLoop, ComponentsMadeDuringAFrameStartInTheNext) {
    engine.scene().CreateObject("s")->AddComponent<Spawner>();
    engine.Frame(0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"L.Awake"}));
    g_log.clear();
    engine.Frame(0.005f);  // no fixed step in this frame
    EXPECT_EQ(g_log, (std::vector<std::string>{"L.Start", "L.Update", "L.Late"}));
}

class SelfDestroyer : public Component {
public:
    bool immediate = false;
    void Update() override {
        if (immediate) {
            // The object is destroyed while its own Update is running, so no member may be read
            // after this call.
            scene().DestroyImmediate(gameObject());
        } else {
            scene().Destroy(gameObject());
        }
    }
};

TEST_F(FrameLoop, DeferredDestroyHappensAtTheEndOfTheFrameAndEmptiesHandles) {
    GameObject* go = engine.scene().CreateObject("doomed");
    // SelfDestroyer is added before the Recorder so that its Update runs first; D.Update in the
    // log then shows that the object outlived the Destroy call.
    go->AddComponent<SelfDestroyer>();
    go->AddComponent<Recorder>("D");
    Handle<GameObject> h = go->handle();
    Handle<Recorder> rh = go->GetComponent<Recorder>()->handle<Recorder>();
    engine.Frame(0.016f);
    // still updated in the frame it was destroyed in, gone after
    EXPECT_EQ(g_log, (std::vector<std::string>{"D.Awake", "D.Start", "D.Update", "D.Late", "D.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(rh);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(FrameLoop, ImmediateDestroyTakesEffectAtOnceAndLaterComponentsAreSkipped) {
    GameObject* go = engine.scene().CreateObject("doomed");
    go->AddComponent<SelfDestroyer>()->immediate = true;
    go->AddComponent<Recorder>("D");
    engine.Frame(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"D.Awake", "D.Start", "D.OnDestroy"}));
    EXPECT_EQ(engine.scene().Find("doomed"), nullptr);
}

TEST_F(FrameLoop, DelayedDestroyWaitsForGameTime) {
    GameObject* go = engine.scene().CreateObject("timed");
    Handle<GameObject> h = go->handle();
    engine.scene().Destroy(go, 0.5f);
    // Four frames make 0.4 s, short of the 0.5 s delay. The two frames after the check make 0.6 s,
    // so float rounding at exactly 0.5 can't decide the result.
    for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(h);
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_FALSE(h);
}

TEST_F(FrameLoop, DeactivationStopsRoutinesAndSkipsSteps) {
    GameObject* go = engine.scene().CreateObject("r");
    go->AddComponent<RoutineUser>();
    go->AddComponent<Recorder>("R");
    engine.Frame(0.016f);
    EXPECT_EQ(engine.routines().Count(), 2);
    go->SetActive(false);
    EXPECT_EQ(engine.routines().Count(), 0);
    g_log.clear();
    engine.Frame(0.016f);
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    engine.Frame(0.001f);  // no fixed step in this frame
    // R.Start is absent because reactivating does not run Start again, and for the same reason the
    // routines it began stay stopped.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R.Update", "R.Late"}));
}

TEST_F(FrameLoop, TimeScaleZeroStopsGameTimeAndFixedSteps) {
    int steps = 0;
    engine.AddFixedStepHook([&](float) { ++steps; });
    engine.timeScale = 0;
    engine.Frame(0.1f);
    EXPECT_EQ(steps, 0);
    EXPECT_DOUBLE_EQ(engine.time(), 0.0);
    // The float 0.1f is widened to double here; the double literal 0.1 differs from it by more
    // than this comparison allows.
    EXPECT_DOUBLE_EQ(engine.unscaledTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
}  // namespace ew
