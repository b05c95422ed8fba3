// Creature figures, printed (never asserted):
// 1. 32 dragons of the game's templates walking on a floor, the player away from them: the fixed
//    step (the creatures' AI, their controller moves and rays, the physics world) and the whole
//    frame (that plus every animator posing its model, the effects and the creatures' per-frame
//    step with the camera test), median, p99 and max, against the same world without creatures;
// 2. the creature file with 1,000 records: the save (encode, atomic write with its flushes), the
//    load (read, decode), and the manager's cell assignment when all of them stand in one cell.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/scene/CreatureTemplates.h"
#include "blocks/CubeBlocks.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxDragonController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fs/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "persistence/SaveFiles.h"
#include "persistence/prefs/Serialization.h"
#include "player/PlayerController.h"
#include "player/PlayerRig.h"
#include "world/BlockAlloc.h"
#include "world/Chunk.h"
#include "world/World.h"

using namespace ew;
using Clock = std::chrono::steady_clock;

namespace {

// The vector is taken by value, so sorting leaves the caller's samples in the order they were
// measured. The index is p times the count, rounded down: 3000 samples at 0.99 give index 2970.
// The clamp matters at p = 1.0, where 3000 would lie one past the end and becomes 2999.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Stands in for the game's own loop: passes each frame and each fixed step on to the player first,
// then to the creatures. Neither pointer is checked, so both must be set before the engine's next
// frame.
class Driver : public Component {
public:
    PlayerController* player = nullptr;
    CreatureManager* creatures = nullptr;
    void Update() override {
        player->OnUpdate(Time::deltaTime());
        creatures->OnUpdate(Time::deltaTime());
    }
    void FixedUpdate() override {
        player->OnFixedUpdate(Time::fixedDeltaTime());
        creatures->OnFixedUpdate(Time::fixedDeltaTime());
    }
};

// The engine is declared before the physics world because the latter is built from it; members are
// destroyed in reverse, so the physics world also goes first. The raw pointers refer to objects of
// the engine's scene and are not owned here.
struct Walkers {
    Engine engine;
    PhysicsWorld physics{engine};
    World* world = nullptr;
    CreatureManager* manager = nullptr;
    std::vector<MoxDragonController*> dragons;

    explicit Walkers(int count) {
        // Input is static state shared by every engine in the process, so the second Walkers would
        // otherwise start with what the first left.
        Input::Reset();
        Input::Attach(engine);
        Scene& s = engine.scene();
        world = s.CreateObject("World")->AddComponent<World>();
        // a floor of 80 x 80 cells at height 0, and the player's own far away
        for (int cx = -40; cx < 40; cx += 10)
            for (int cz = -40; cz < 40; cz += 10)
                Fill(cx, cz);
        Fill(400, 400);
        PlayerRig rig = BuildPlayerRig(s, world, &physics);
        physics.IgnoreLayerCollision(PlayerLayers::Creature, PlayerLayers::NoWalk);
        app::RegisterCreatureTemplates(s);
        manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
        app::AssignCreatureTemplates(*manager, s);
        manager->world = world;
        auto* driver = s.CreateObject("Driver")->AddComponent<Driver>();
        driver->player = rig.player;
        driver->creatures = manager;
        engine.Frame(0.02f);
        rig.body->transform().SetPosition(Vector3(405, 1.6f, 405));
        for (int i = 0; i < count; ++i) {
            // Rows of eight, 8 units apart, with i / 8 a whole-number division: creature 0 stands
            // at (-28, -28) and creature 31, in column 7 of row 3, at (28, -4), both on the floor.
            const Vector3 at(static_cast<float>(i % 8) * 8 - 28, 0.52f, static_cast<float>(i / 8) * 8 - 28);
            auto type = static_cast<Creature::CreatureType>(i % Creature::kCreatureTypeCount);
            if (type == app::kPonyKind)
                type = Creature::CreatureType::GreenDragon;
            // The cast is unchecked, so each kind that gets here must have a MoxDragonController;
            // that is why kPonyKind is swapped above.
            dragons.push_back(
                static_cast<MoxDragonController*>(manager->SpawnCreature(at, std::make_shared<Creature>(type))));
        }
        // One simulated second, run before StepFigures adds its hooks, so this settling is not in
        // the samples.
        for (int i = 0; i < 50; ++i)
            engine.Frame(0.02f);  // meshes, colliders, the first steps
    }
    // cx and cz are the chunk's origin cell. The blocks are written straight into the cells, not
    // through the world's edit path, so the column heights and the update flag have to be set here
    // by hand.
    void Fill(int cx, int cz) {
        world->CreateChunk(cx, 0, cz);
        MoxVoxel::Chunk* c = world->chunks.Find(WorldPos(cx, 0, cz));
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z) {
                c->Cell(x, 0, z) = NewBlock<BlockSnow>();
                c->RaiseHeight(x, 0, z);
            }
        c->updateFromUser = true;
    }
    // Walking, never resting.
    void KeepWalking() {
        for (MoxDragonController* d : dragons) {
            d->isIdle = false;
            d->timeSinceIdleWalkSwitch = 0;
        }
    }
};

void StepFigures(int count) {
    Walkers w(count);
    Clock::time_point frameStart;
    std::vector<double> stepMs, frameMs;
    // Both hooks hold references to locals of this function, so no frame may run once it returns.
    // A step sample runs from the frame's start to the hook; if one frame took two fixed steps,
    // the second sample would include the first.
    w.engine.AddFrameStartHook([&] { frameStart = Clock::now(); });
    w.engine.AddFixedStepHook([&](float) { stepMs.push_back(Ms(frameStart)); });
    std::vector<Vector3> starts;
    for (MoxDragonController* d : w.dragons)
        starts.push_back(d->transform().position());
    for (int i = 0; i < 3000; ++i) {
        // Frames 0, 1000 and 2000, so every 20 simulated seconds. The call is made before the
        // clock starts and is not timed.
        if (i % 1000 == 0)
            w.KeepWalking();
        auto t0 = Clock::now();
        w.engine.Frame(0.02f);
        frameMs.push_back(Ms(t0));
    }
    // Taken after the last frame, 1000 frames after the last reset, so the printed line shows how
    // many were really walking. A creature with no animator, or with no parts bound to it, is not
    // counted as posed.
    int walking = 0, posed = 0;
    for (MoxDragonController* d : w.dragons) {
        walking += d->isIdle ? 0 : 1;
        posed += d->ponyAnim && d->ponyAnim->boundPartCount() > 0 ? 1 : 0;
    }
    // Straight-line distance from start to end: a creature that circles back adds little. The
    // print below guards the average against division by zero when there are no creatures.
    float walked = 0;
    for (std::size_t i = 0; i < w.dragons.size(); ++i)
        walked += glm::distance(w.dragons[i]->transform().position(), starts[i]);
    std::printf(
        "%2d creatures (%d walking, %d posing their models, %.0f units walked on average): fixed step median %.3f ms, "
        "p99 %.3f ms, max %.3f ms; "
        "whole frame median %.3f ms, p99 %.3f ms, max %.3f ms\n",
        count, walking, posed, w.dragons.empty() ? 0.0f : walked / static_cast<float>(w.dragons.size()),
        Percentile(stepMs, 0.5), Percentile(stepMs, 0.99), *std::max_element(stepMs.begin(), stepMs.end()),
        Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), *std::max_element(frameMs.begin(), frameMs.end()));
}

// Needs at least one run, which main ensures, because the maxima are read from the sample lists
// without a check for empty ones.
void FileFigures(int runs) {
    namespace fs = std::filesystem;
    std::vector<std::shared_ptr<Creature>> records;
    for (int i = 0; i < 1000; ++i) {
        auto c = std::make_shared<Creature>(static_cast<Creature::CreatureType>(i % Creature::kCreatureTypeCount));
        c->CreatureName = "水蓝龙";
        c->happiness = 0.5f;
        // Gives 40 x 25 distinct cells at height 10, since i / 1600 stays 0 below 1000 records.
        // Record 999 lands at x = 19, z = 12.
        c->worldPos = WorldPos(i % 40 - 20, 10 + i / 1600, i / 40 - 12);
        records.push_back(c);
    }
    std::vector<double> save, load;
    std::size_t loaded = 0;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        Serialization::SaveCreatures(records, "world2");
        save.push_back(Ms(t0));
        t0 = Clock::now();
        // Reads the file saved just above. The result outlives the time sample, so freeing the
        // records is not counted.
        auto back = Serialization::LoadCreatures("world2");
        load.push_back(Ms(t0));
        loaded = back ? back->size() : 0;
    }
    const auto size = fs::file_size(fs::path(Serialization::SaveLocation("world2")) / "creature.bin");
    std::printf(
        "creature file, 1000 records (%zu read back, %ju bytes): save median %.3f ms, max %.3f ms; "
        "load median %.3f ms, max %.3f ms\n",
        loaded, static_cast<std::uintmax_t>(size), Percentile(save, 0.5), *std::max_element(save.begin(), save.end()),
        Percentile(load, 0.5), *std::max_element(load.begin(), load.end()));

    // the manager's side: 1,000 creatures of one kind summoned into one cell, each stored above
    // the last
    Engine engine;
    Scene& s = engine.scene();
    app::RegisterCreatureTemplates(s);
    // This manager gets no world and the engine runs no frame, so the creatures stay where they
    // were spawned and each run below meets the same crowded cell.
    auto* manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
    app::AssignCreatureTemplates(*manager, s);
    for (int i = 0; i < 1000; ++i)
        manager->SpawnCreature(Vector3(0.5f, 20, 0.5f), std::make_shared<Creature>(Creature::CreatureType::RedDragon));
    std::vector<double> cells;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        auto list = manager->RecordsToSave();
        cells.push_back(Ms(t0));
    }
    std::printf("cells for 1000 creatures in one cell: median %.3f ms, max %.3f ms\n", Percentile(cells, 0.5),
                *std::max_element(cells.begin(), cells.end()));
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number makes atoi return 0, which is raised to 1, as are negative values.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    Log::SetConsoleMuted(true);
    Random::InitState(5);
    // Set before the SetInt below, so that the flag goes into memory and not into stored
    // preferences.
    SetCurrentPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    Serialization::SetInt(Serialization::keys::SpawnComplete, 1);
    namespace fs = std::filesystem;
    // The process id keeps two benches running at once out of each other's files. The override
    // must be in place before FileFigures saves.
    const fs::path data = fs::temp_directory_path() / ("ew-creature-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    DataFolder::SetOverride(data);

    StepFigures(0);
    StepFigures(32);
    FileFigures(runs);

    std::error_code ec;
    // With the error code, a failed removal does not throw and the exit status stays 0.
    fs::remove_all(data, ec);
    return 0;
}
