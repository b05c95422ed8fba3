/*
 * Advances one engine's clock and walks its scene's components through each frame, while a global
 * pointer records which engine is running. Frame and the application notices set that pointer
 * through CurrentScope, so the Time functions called from a component read the engine that called
 * it. Component walks go by index over the scene's creation-order list, which may grow or gain
 * null slots under them.
 */
#include "engine/scene/Engine.h"

#include <algorithm>

namespace ew {
namespace {
// Engines alive, oldest first; and the one running a frame or a notice right now, if any.
std::vector<Engine*>& Alive() {
    static std::vector<Engine*> alive;
    return alive;
}
Engine* g_running = nullptr;
}  // namespace

class Engine::CurrentScope {
public:
    // Keeps the previous engine rather than null, so when one engine's frame runs inside
    // another's, the outer one is current again afterwards.
    explicit CurrentScope(Engine* engine) : saved_(g_running) { g_running = engine; }
    ~CurrentScope() { g_running = saved_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Engine* saved_;
};

Engine::Engine() : scene_(std::make_unique<Scene>(this)), scenes_(std::make_unique<SceneManager>(*this)) {
    Alive().push_back(this);
}

// The order matters: routines stop first, then the scene manager goes, then components get their
// OnDestroy, and only then are the services cleared, since an OnDestroy may still use them.
Engine::~Engine() {
    {
        // what the components do while they go happens in this engine
        CurrentScope current(this);
        routines_.StopEverything();
        scenes_.reset();
        scene_->DestroyAll();
        scene_.reset();
        services_.Clear();
    }
    std::erase(Alive(), this);
}

Engine* Engine::Current() {
    if (g_running) return g_running;
    return Alive().empty() ? nullptr : Alive().back();
}

int Engine::AddFixedStepHook(std::function<void(float)> hook) {
    int id = nextHookId_++;
    fixedHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveFixedStepHook(int id) {
    std::erase_if(fixedHooks_, [id](const auto& h) { return h.first == id; });
}

int Engine::AddFrameStartHook(std::function<void()> hook) {
    int id = nextHookId_++;
    frameStartHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveFrameStartHook(int id) {
    std::erase_if(frameStartHooks_, [id](const auto& h) { return h.first == id; });
}

template <class F>
void Engine::ForEachActive(F&& f) {
    // Components created during this pass wait for the next frame; destroyed ones are skipped.
    const auto& order = scene_->componentsInCreationOrder();
    // Fixing the count up front leaves out components appended during the pass, and indexing keeps
    // working if that append reallocates the list.
    std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = order[i];
        if (c && c->started_ && c->isActiveAndEnabled()) f(c);
    }
}

void Engine::Frame(float dt) {
    CurrentScope current(this);
    if (dt < 0) dt = 0;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // With the defaults, a dt of 0.5 gives a deltaTime of about 0.333, while unscaledTime_ has
    // already advanced by the full 0.5.
    deltaTime_ = std::min(dt, maximumDeltaTime) * timeScale;
    time_ += deltaTime_;
    ++frameCount_;
    routines_.SetClock(frameCount_, time_);

    for (std::size_t i = 0; i < frameStartHooks_.size(); ++i) frameStartHooks_[i].second();
    scenes_->Tick();
    // Runs after the hooks, so an active, enabled component that a hook creates gets Start and its
    // first Update in this same frame.
    scene_->RunPendingStarts();

    // 1. fixed steps
    accumulator_ += deltaTime_;
    // Continuing that example from an empty accumulator, 16 steps of 0.02 run and about 0.013
    // carries over to the next frame. A step of zero or less runs none, as the loop would
    // otherwise never end.
    const double step = fixedDeltaTime;
    // a small tolerance so that 0.02 + 0.02 + ... in floats does not lose a step
    while (step > 0 && accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        fixedTime_ += step;
        // While this is set, deltaTime() returns fixedDeltaTime, so the same call suits both kinds
        // of step.
        inFixedStep_ = true;
        ForEachActive([](Component* c) { c->FixedUpdate(); });
        for (std::size_t i = 0; i < fixedHooks_.size(); ++i) fixedHooks_[i].second(fixedDeltaTime);
        inFixedStep_ = false;
    }

    // 2. per-frame steps
    ForEachActive([](Component* c) { c->Update(); });

    // 3. routines waiting for the next frame, seconds or a condition
    routines_.ResumeUpdatePhase(frameCount_, time_);

    // 4. late step
    ForEachActive([](Component* c) { c->LateUpdate(); });

    // 5. rendering
    if (render_) render_();

    // 6. end of frame routines
    routines_.ResumeEndOfFramePhase(frameCount_, time_);

    // 7. deferred destruction
    scene_->ApplyPendingDestroys(time_);
}

void Engine::SendApplicationPause(bool paused) {
    CurrentScope current(this);
    ForEachActive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    CurrentScope current(this);
    ForEachActive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    CurrentScope current(this);
    const auto& order = scene_->componentsInCreationOrder();
    std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = order[i];
        // Unlike the other notices, this reaches disabled components and those not yet started;
        // having had Awake is enough.
        if (c && c->awoken_ && !c->IsDestroyed()) c->OnApplicationQuit();
    }
}

namespace Time {
float deltaTime() { return Engine::Current() ? Engine::Current()->deltaTime() : 0.0f; }
float fixedDeltaTime() { return Engine::Current() ? Engine::Current()->fixedDeltaTime : 0.02f; }
float unscaledDeltaTime() { return Engine::Current() ? Engine::Current()->unscaledDeltaTime() : 0.0f; }
double time() { return Engine::Current() ? Engine::Current()->time() : 0.0; }
double unscaledTime() { return Engine::Current() ? Engine::Current()->unscaledTime() : 0.0; }
std::int64_t frameCount() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }
float timeScale() { return Engine::Current() ? Engine::Current()->timeScale : 1.0f; }
void SetTimeScale(float scale) {
    // deltaTime_ is worked out at the top of Frame, so a scale set by a component affects game
    // time from the next frame.
    if (Engine::Current()) Engine::Current()->timeScale = scale;
}
}  // namespace Time

}  // namespace ew
