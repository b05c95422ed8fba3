// The game manager: the autosave timer, save-all on quit (the creatures included), and the choice
// of the companion the player targets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "engine/fs/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "persistence/SaveFiles.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "player/PlayerRig.h"
#include "shell/GameManager.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew {
namespace {

// Counts chunk saves without writing anything. The fixture creates a single chunk, so saves equals
// the number of save-alls. Load returns false, so no chunk is ever filled from the store.
struct CountingStore : ChunkStore {
    int saves = 0;
    bool Load(MoxVoxel::Chunk&) override { return false; }
    void SaveChunk(MoxVoxel::Chunk&) override { ++saves; }
};

// A creature that offers itself every frame while `offering`, as a seen creature does.
class Companion : public MoxAIController {
public:
    bool offering = false;
    // Replaces the controller's own step without calling it, so a companion stays where the test
    // put it, even through an update of 59 seconds.
    void OnUpdate(float) override {
        if (offering && gameManager) gameManager->SetTargetPony(this);
    }
};

// A game with one chunk, the player rig, a creature manager and the target panel. Chunk saves go
// to the counting store and preferences to memory, while creatures are written to real files in a
// temporary folder.
struct GameFixture {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberwild-gm-" + std::to_string(::getpid()));
    // Read before the constructor body sets its own override, so that the destructor can put the
    // earlier one back; the path is empty if there was none.
    std::filesystem::path previousFolder = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    Engine engine;
    PhysicsWorld physics{engine};
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    World* world = nullptr;
    PlayerRig rig;
    GameManager* gm = nullptr;
    CreatureManager* creatures = nullptr;
    GameObject* panel = nullptr;
    GameObject* mount = nullptr;

    GameFixture() {
        // The folder name depends on the process alone, so fixtures in one run share it. A
        // creature file left behind would spoil the counts of stored creatures.
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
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
        creatures = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
        creatures->world = world;
        creatures->gameManager = gm;
        gm->creatureManager = creatures;
        Serialization::SetInt(Serialization::keys::SpawnComplete, 1);  // no first spawn here
        engine.Frame(0.02f);
        // The position is set after the first frame because the player restores its stored
        // position when it starts.
        rig.body->transform().SetPosition(Vector3(3, 40, 7));
    }
    ~GameFixture() {
        DataFolder::SetOverride(previousFolder);
        // The overload with an error code reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A companion the creature manager steps, with a record that can be ridden.
    Companion* At(const Vector3& p) {
        GameObject* go = engine.scene().CreateObject("Companion");
        go->transform().SetPosition(p);
        auto* c = go->AddComponent<Companion>();
        c->creature = std::make_shared<Creature>(Creature::CreatureType::GreenDragon);
        c->creature->happiness = 1;
        c->gameManager = gm;
        // The companion is made by hand, so it has to be listed here for the creature manager to
        // step it and save it.
        creatures->ActiveAIControllers.push_back(c->handle<MoxAIController>());
        return c;
    }
    // The creatures in the world's creature file: how many, and the first one's cell.
    std::size_t StoredCreatures(WorldPos* first = nullptr) {
        auto stored = Serialization::LoadCreatures("world2");
        // A file that cannot be loaded and an empty one both count as 0, and first is then left
        // unchanged.
        if (!stored) return 0;
        if (first && !stored->empty()) *first = stored->front()->worldPos;
        return stored->size();
    }
};

TEST(GameManager, ALongFrameSavesOnceAndDropsTheExcess) {
    GameFixture f;
    f.At(Vector3(-3.7f, 20.2f, 5.5f));
    f.gm->OnUpdate(59);
    EXPECT_EQ(f.store->saves, 0);
    EXPECT_EQ(f.StoredCreatures(), 0u);
    // 59 + 61 makes 120, two full periods of 60, but just one save may follow. The timer must go
    // to 0: if the extra 60 were carried over, the update of 1 below would save again.
    f.gm->OnUpdate(61);
    EXPECT_EQ(f.store->saves, 1);
    WorldPos cell;
    ASSERT_EQ(f.StoredCreatures(&cell), 1u) << "the save-all saves the creatures";
    // The cell is cut toward zero, so -3.7 becomes -3, where rounding down would give -4.
    EXPECT_EQ(cell, WorldPos(-3, 20, 5));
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
    // Moving the body after the autosave shows that quitting writes a fresh position and does not
    // rely on the save just made.
    f.rig.body->transform().SetPosition(Vector3(-2, 30, 1));
    f.engine.SendApplicationQuit();
    EXPECT_EQ(f.store->saves, 2);
    EXPECT_EQ(f.prefs->GetFloat(Serialization::PlayerPosKey("world2", 'x'), 0), -2);
    EXPECT_TRUE(f.gm->setNotif);
}

TEST(GameManager, LeavingTheSceneSavesAsQuittingDoesAndTheGameEndsSavedOnce) {
    enum class End { Leave, QuitThenLeave, LeaveThenQuit };
    // Leaving and quitting both save, but whichever comes second must find the work done, so all
    // three endings count one save. An autosave does not count as this final save, as the test
    // above shows.
    for (End end : {End::Leave, End::QuitThenLeave, End::LeaveThenQuit}) {
        GameFixture f;
        f.At(Vector3(1, 22, 1));
        f.engine.scenes().Register("Start", {[](Scene&, GameObject*) {}});
        f.rig.body->transform().SetPosition(Vector3(-6, 25, 4));
        if (end == End::QuitThenLeave) f.engine.SendApplicationQuit();
        ASSERT_TRUE(f.engine.scenes().LoadScene("Start"));
        if (end == End::LeaveThenQuit) f.engine.SendApplicationQuit();
        // The fixture holds its own pointer to the store, so the count can still be read after the
        // world has gone with its scene.
        EXPECT_EQ(f.store->saves, 1) << static_cast<int>(end);
        EXPECT_EQ(f.StoredCreatures(), 1u) << static_cast<int>(end);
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
        // An offer must be nearer than currentDistance, so it starts at the limit. In the order
        // edge, far, nearer, 15 is refused, then 14 and 10 are taken in turn; in the other order
        // 10 is taken first and 14 and 15 are refused.
        f.gm->currentDistance = GameManager::maxDistanceToPony;
        for (Companion* c :
             nearFirst ? std::vector<Companion*>{nearer, far, edge} : std::vector<Companion*>{edge, far, nearer}) {
            f.gm->SetTargetPony(c);
        }
        EXPECT_EQ(f.gm->GetTargetPony(), nearer);
        EXPECT_TRUE(f.panel->activeSelf());
    }
    // In the loop the edge companion would lose to the nearer ones anyway. Offered alone at
    // exactly 15, it shows that the limit itself is out of range.
    GameFixture f;
    Companion* edge = f.At(f.rig.body->transform().position() + Vector3(15, 0, 0));
    f.gm->currentDistance = GameManager::maxDistanceToPony;
    f.gm->SetTargetPony(edge);
    EXPECT_EQ(f.gm->GetTargetPony(), nullptr);
}

TEST(GameManager, WhileRidingNothingIsTargetedAndThePanelHidesAFrameLater) {
    GameFixture f;
    Companion* c = f.At(f.rig.body->transform().position() + Vector3(3, 0, 0));
    c->creature->happiness = 0.9f;  // never fully happy: not yet to be ridden
    f.gm->currentDistance = GameManager::maxDistanceToPony;
    f.gm->SetTargetPony(c);
    ASSERT_EQ(f.gm->GetTargetPony(), c);
    EXPECT_FALSE(f.mount->activeSelf()) << "the mount button shows only for a creature that can be ridden";
    f.rig.firstPerson->mounted = true;
    c->offering = true;  // the creature manager's step has it offer itself
    // The panel is set from the target of the frame before, and the target is then chosen anew.
    // The first update still shows the panel for the old target but ends with none, since offers
    // are refused while mounted; the second finds no target and hides the panel.
    f.gm->OnUpdate(0.02f);  // the offer is ignored; this frame still used the old target
    EXPECT_EQ(f.gm->GetTargetPony(), nullptr);
    EXPECT_TRUE(f.panel->activeSelf());
    f.gm->OnUpdate(0.02f);
    EXPECT_FALSE(f.panel->activeSelf());
}

}  // namespace
}  // namespace ew
