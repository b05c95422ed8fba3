// Player figures, printed (never asserted): a whole frame with the player and the full view
// (the fixed step included), one targeting ray, and a soak of ten minutes of game time walking
// and flying at full speed over the generated terrain, checking that the body never ends up
// inside a block or below the world.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/scene/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "world/World.h"

using namespace ew;
using Clock = std::chrono::steady_clock;

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Game {
    Engine engine;
    PhysicsWorld physics{engine};
    app::GameScene scene;
    Game() {
        Input::Reset();
        Input::Attach(engine);
        // start over the land north-east of the new-world start (that start is over the sea)
        Serialization::SavePlayerPos(Vector3(27, 40, 49), "world2");
        app::GameSceneSettings settings;
        settings.withMusic = false;
        scene = app::BuildGameScene(engine, settings, physics);
    }
    MoxFirstPersonController& body() { return *scene.player.firstPerson; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }
};

// A body cell that holds a block with a collider: the body is inside a block.
bool InsideABlock(Game& g) {
    Vector3 p = g.body().transform().position();
    for (float dy : {-0.9f, -0.3f, 0.5f}) {
        Block* b =
            g.scene.world.world->PeekBlock(math::RoundToInt(p.x), math::RoundToInt(p.y + dy), math::RoundToInt(p.z));
        if (b && b->ShouldCollide() && !b->IsWater() && b->IsSolid(Block::Direction::up)) {
            // the capsule is 0.4 wide: a centre that deep in a solid cell is inside it
            Vector3 c(math::Round(p.x), math::Round(p.y + dy), math::Round(p.z));
            Vector3 d = glm::abs(Vector3(p.x, p.y + dy, p.z) - c);
            if (d.x < 0.45f && d.z < 0.45f && d.y < 0.45f)
                return true;
        }
    }
    return false;
}

}  // namespace

int main() {
    Log::SetConsoleMuted(true);
    Random::InitState(11);
    SetCurrentPreferenceStore(std::make_shared<MemoryPreferenceStore>());

    // 1. whole frames with the player walking and the full view streamed in
    {
        Game g;
        g.Frames(900);  // stream the view in and land
        // the targeting ray, standing on the land
        g.body().mouseLook.m_CameraTargetRot = math::Euler(50, 0, 0);  // at the ground ahead
        g.Frames(5);
        RaycastHit hit;
        const int n = 20000;
        int hits = 0;
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i)
            hits += g.scene.player.input->RaycastForwardWithoutSelf(8, hit, false) ? 1 : 0;
        double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
        std::printf("targeting ray (8 units, %d of %d hit, %.2f away): %.2f us\n", hits, n, hit.distance, us);
        g.body().mouseLook.m_CameraTargetRot = math::Identity();
        Input::SetAxis("Vertical", 1);
        // the fixed step runs from the frame's start (input, host messages) to the end of the
        // physics step: the player's body step, then the physics world
        Clock::time_point stepStart;
        std::vector<double> stepMs, ms;
        g.engine.AddFrameStartHook([&] { stepStart = Clock::now(); });
        g.engine.AddFixedStepHook([&](float) {
            stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count());
        });
        for (int i = 0; i < 3000; ++i) {
            if (i % 100 == 0)
                Input::AddMouseDelta(40, 0);
            auto t0 = Clock::now();
            g.engine.Frame(0.02f);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::printf(
            "fixed step with the player walking (%zu chunks loaded): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
            g.scene.world.world->chunks.size(), Percentile(stepMs, 0.5), Percentile(stepMs, 0.99),
            *std::max_element(stepMs.begin(), stepMs.end()));
        std::printf("whole frame (streaming and chunk rebuilds included): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                    Percentile(ms, 0.5), Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()));
    }

    // 3. soak: ten minutes of game time, walking and flying in turns at full speed
    {
        Game g;
        g.Frames(600);
        g.scene.player.player->VideoWatched("Fly");
        g.Frames(2);
        g.body().fly = false;
        Input::SetAxis("Vertical", 1);
        std::vector<double> ms;
        int inside = 0, below = 0;
        float lowest = 1e9f;
        const int frames = 30000;  // 600 s at 0.02 s
        for (int i = 0; i < frames; ++i) {
            if (i % 1500 == 0)
                g.body().fly = !g.body().fly;  // thirty seconds of each
            if (i % 250 == 0)
                Input::AddMouseDelta(Random::Range(-200.0f, 200.0f), 0);
            if (g.body().fly && i % 500 == 0) {
                g.body().mouseLook.m_CameraTargetRot = math::Euler(Random::Range(-30.0f, 30.0f), 0, 0);
            }
            if (i % 1500 == 0 && !g.body().fly)
                g.body().mouseLook.m_CameraTargetRot = math::Identity();
            g.scene.player.player->flyTimeRemaining = 600;
            auto t0 = Clock::now();
            g.engine.Frame(0.02f);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            float y = g.body().transform().position().y;
            lowest = std::min(lowest, y);
            below += y < 0 ? 1 : 0;
            inside += InsideABlock(g) ? 1 : 0;
        }
        Vector3 p = g.body().transform().position();
        std::printf(
            "soak, 600 s of game time walking and flying: frame p99 %.3f ms, max %.3f ms; "
            "frames inside a block %d, below the world %d (lowest %.2f); ended at %.1f %.1f %.1f, %zu chunks\n",
            Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()), inside, below, lowest, p.x, p.y, p.z,
            g.scene.world.world->chunks.size());
    }
    return 0;
}
