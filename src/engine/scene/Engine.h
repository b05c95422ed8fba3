// The frame loop and the clock. Engine::Frame(dt) runs, in this order:
//   0. frame-start hooks (messages from the host application, platform events);
//   1. fixed steps: accumulated time consumed in steps of fixedDeltaTime; each step runs every
//      component's FixedUpdate (creation order), then the fixed-step hooks (the physics world);
//   2. Update of every enabled component in creation order (Start runs first, once, for
//      components that have not started);
//   3. routines waiting for the next frame, for seconds or for a condition;
//   4. LateUpdate of every enabled component;
//   5. rendering (the render hook; nothing when headless);
//   6. routines waiting for the end of the frame;
//   7. destroy requests made during the frame.
// Components created during a step get their Start and first Update in the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Services.h"

namespace ew {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs in: the one running its frame (or sending a notice), else the most
    // recently created one that is still alive.
    static Engine* Current();

    // What the game's libraries share within this engine (see Services.h). Destroyed after the
    // scene, so components may still reach them while they are torn down.
    Services& services() { return services_; }

    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }

    void Frame(float dt);

    // Clock (game time is scaled; deltaTime is clamped to maximumDeltaTime before scaling).
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double time() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Called after the components' FixedUpdate in every fixed step, in the order added.
    int AddFixedStepHook(std::function<void(float)> hook);
    void RemoveFixedStepHook(int id);
    void SetRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
    // Called at the very start of every frame, before any step, in the order added.
    int AddFrameStartHook(std::function<void()> hook);
    void RemoveFrameStartHook(int id);

    // Application life cycle notices, sent to every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Device facilities the game reads.
    int sleepTimeout = 0;  // 0 lets the screen sleep; -1 keeps it awake
    int systemMemorySizeMB = 8192;

private:
    template <class F>
    void ForEachActive(F&& f);
    // Makes this engine the current one for the duration of a frame or a notice.
    class CurrentScope;

    Services services_;  // declared first: outlives the scene and the scene manager
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> scenes_;
    RoutineScheduler routines_;
    std::vector<std::pair<int, std::function<void(float)>>> fixedHooks_;
    std::vector<std::pair<int, std::function<void()>>> frameStartHooks_;
    int nextHookId_ = 1;
    std::function<void()> render_;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
};

// The clock of the current engine, for game code.
namespace Time {
float deltaTime();
float fixedDeltaTime();
float unscaledDeltaTime();
double time();
double unscaledTime();
std::int64_t frameCount();
float timeScale();
void SetTimeScale(float scale);
}  // namespace Time

}  // namespace ew
