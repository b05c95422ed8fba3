// The game manager: the autosave timer, save-all on quit, and the choice of the companion the
// player targets.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "player/PlayerRig.h"
#include "player/RideableCreature.h"
#include "shell/GameManager.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew {
namespace {

struct CountingStore : ChunkStore {
    int saves = 0;
    bool Load(MoxVoxel::Chunk&) override { return false; }
    void SaveChunk(MoxVoxel::Chunk&) override { ++saves; }
};

class Companion : public Component, public RideableCreature {
public:
    bool mountable = true;
    Vector3 position() const override { return transform().position(); }
    bool CanMount() const override { return mountable; }
    bool Flying() const override { return false; }
    void MountUp(Transform&) override {}
    void Dismount() override {}
};

struct GameFixture {
    Engine engine;
    PhysicsWorld physics{engine};
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    World* world = nullptr;
    PlayerRig rig;
    GameManager* gm = nullptr;
    GameObject* panel = nullptr;
    GameObject* mount = nullptr;
    int creatureSaves = 0;

    GameFixture() {
        Input::Reset();
        SetCurrentPreferenceStore(prefs);
        Scene& s = engine.scene();
        world = s.CreateObject("World")->AddComponent<World>();
        world->store = store;
        world->CreateChunk(0, 0, 0);
        rig = BuildPlayerRig(s, world, &physics);
        panel = s.CreateObject("PonyPanel");
        mount = s.CreateObject("PonyMount", panel);
        gm = s.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->playerController = rig.player;
        gm->world = world;
        gm->ponyPanel = panel->handle();
        gm->ponyMount = mount->handle();
        gm->hooks.saveCreatures = [this] { ++creatureSaves; };
        engine.Frame(0.02f);
        rig.body->transform().SetPosition(Vector3(3, 40, 7));
    }
    Companion* At(const Vector3& p) {
        GameObject* go = engine.scene().CreateObject("Companion");
        go->transform().SetPosition(p);
        return go->AddComponent<Companion>();
    }
};

TEST(GameManager, ALongFrameSavesOnceAndDropsTheExcess) {
    GameFixture f;
    f.gm->OnUpdate(59);
    EXPECT_EQ(f.store->saves, 0);
    f.gm->OnUpdate(61);
    EXPECT_EQ(f.store->saves, 1);
    EXPECT_EQ(f.creatureSaves, 1);
    EXPECT_EQ(f.gm->timeSinceLastSave, 0);
    EXPECT_EQ(f.prefs->GetFloat(Serialization::PlayerPosKey("world2", 'x'), 0), 3);
    EXPECT_EQ(f.prefs->GetFloat(Serialization::PlayerPosKey("world2", 'y'), 0), 40);
    f.gm->OnUpdate(1);
    EXPECT_EQ(f.store->saves, 1);
}

TEST(GameManager, QuittingSavesEvenRightAfterAnAutosave) {
    GameFixture f;
    f.gm->OnUpdate(60);
    ASSERT_EQ(f.store->saves, 1);
    f.rig.body->transform().SetPosition(Vector3(-2, 30, 1));
    f.engine.SendApplicationQuit();
    EXPECT_EQ(f.store->saves, 2);
    EXPECT_EQ(f.prefs->GetFloat(Serialization::PlayerPosKey("world2", 'x'), 0), -2);
    EXPECT_TRUE(f.gm->setNotif);
}

TEST(GameManager, LeavingTheSceneSavesAsQuittingDoesAndTheGameEndsSavedOnce) {
    enum class End { Leave, QuitThenLeave, LeaveThenQuit };
    for (End end : {End::Leave, End::QuitThenLeave, End::LeaveThenQuit}) {
        GameFixture f;
        f.engine.scenes().Register("Start", {[](Scene&, GameObject*) {}});
        f.rig.body->transform().SetPosition(Vector3(-6, 25, 4));
        if (end == End::QuitThenLeave) f.engine.SendApplicationQuit();
        ASSERT_TRUE(f.engine.scenes().LoadScene("Start"));
        if (end == End::LeaveThenQuit) f.engine.SendApplicationQuit();
        EXPECT_EQ(f.store->saves, 1) << static_cast<int>(end);
        EXPECT_EQ(f.creatureSaves, 1) << static_cast<int>(end);
        EXPECT_EQ(f.prefs->GetFloat(Serialization::PlayerPosKey("world2", 'x'), 0), -6) << static_cast<int>(end);
        EXPECT_EQ(f.prefs->GetFloat(Serialization::PlayerPosKey("world2", 'z'), 0), 4) << static_cast<int>(end);
    }
}

TEST(GameManager, TheNearestCompanionWithinFifteenIsTheTargetWhateverTheOrder) {
    for (bool nearFirst : {false, true}) {
        GameFixture f;
        Vector3 me = f.rig.body->transform().position();
        Companion* far = f.At(me + Vector3(14, 0, 0));
        Companion* nearer = f.At(me + Vector3(0, 0, 10));
        Companion* edge = f.At(me + Vector3(0, 15, 0));
        f.gm->currentDistance = GameManager::maxDistanceToPony;
        for (Companion* c :
             nearFirst ? std::vector<Companion*>{nearer, far, edge} : std::vector<Companion*>{edge, far, nearer}) {
            f.gm->SetTargetPony(c);
        }
        EXPECT_EQ(f.gm->GetTargetPony(), nearer);
        EXPECT_TRUE(f.panel->activeSelf());
    }
    GameFixture f;
    Companion* edge = f.At(f.rig.body->transform().position() + Vector3(15, 0, 0));
    f.gm->currentDistance = GameManager::maxDistanceToPony;
    f.gm->SetTargetPony(edge);
    EXPECT_EQ(f.gm->GetTargetPony(), nullptr);
}

TEST(GameManager, WhileRidingNothingIsTargetedAndThePanelHidesAFrameLater) {
    GameFixture f;
    Companion* c = f.At(f.rig.body->transform().position() + Vector3(3, 0, 0));
    c->mountable = false;
    f.gm->currentDistance = GameManager::maxDistanceToPony;
    f.gm->SetTargetPony(c);
    ASSERT_EQ(f.gm->GetTargetPony(), c);
    EXPECT_FALSE(f.mount->activeSelf()) << "the mount button shows only for a creature that can be ridden";
    f.rig.firstPerson->mounted = true;
    f.gm->hooks.creatureUpdate = [&](float) { f.gm->SetTargetPony(c); };
    f.gm->OnUpdate(0.02f);  // the offer is ignored; this frame still used the old target
    EXPECT_EQ(f.gm->GetTargetPony(), nullptr);
    EXPECT_TRUE(f.panel->activeSelf());
    f.gm->OnUpdate(0.02f);
    EXPECT_FALSE(f.panel->activeSelf());
}

}  // namespace
}  // namespace ew
