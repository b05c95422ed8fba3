// Test fixture: the player fixture (an engine with physics, bare chunks the test fills, the player
// rig, a message box and a scripted host) with the game's creature templates, a creature manager
// stepped as the game manager steps it (after the player), a stand-in for the game manager's
// target choice, and a data folder of its own for the creature file. The first spawn is marked
// done unless a test asks for a new installation. Frames run at the fixed step (0.02 s).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene/CreatureTemplates.h"
#include "creatures/CompanionTargeting.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "creatures/MoxDragonController.h"
#include "creatures/MoxPonyController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/fs/DataFolder.h"
#include "persistence/prefs/Serialization.h"
#include "player/PlayerFixture.h"

namespace ew::test {

// The game manager's choice of the companion, as far as the creatures see it.
class TargetBoard : public CompanionTargeting {
public:
    PlayerController* player = nullptr;
    MoxAIController* target = nullptr;
    int offers = 0;
    void SetTargetPony(MoxAIController* c) override {
        ++offers;
        target = c;
    }
    MoxAIController* GetTargetPony() const override { return target; }
    PlayerController* GetPlayerController() const override { return player; }
};

class CreatureDriver : public Component {
public:
    CreatureManager* manager = nullptr;
    void Update() override { manager->OnUpdate(Time::deltaTime()); }
    void FixedUpdate() override { manager->OnFixedUpdate(Time::fixedDeltaTime()); }
};

struct CreatureFixture : PlayerFixture {
    std::filesystem::path dir;
    std::filesystem::path previousFolder = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    CreatureManager* manager = nullptr;
    TargetBoard board;

    explicit CreatureFixture(bool firstSpawnDone = true, const std::string& name = "creatures") {
        dir = std::filesystem::temp_directory_path() / ("emberwild-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
        Random::InitState(1234);
        if (firstSpawnDone)
            Serialization::SetInt(Serialization::keys::SpawnComplete, 1);
        physics.IgnoreLayerCollision(PlayerLayers::Creature, PlayerLayers::NoWalk);
        Scene& s = engine.scene();
        app::RegisterCreatureTemplates(s);
        manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
        app::AssignCreatureTemplates(*manager, s);
        manager->world = world;
        manager->gameManager = &board;
        board.player = rig.player;
        s.CreateObject("CreatureDriver")->AddComponent<CreatureDriver>()->manager = manager;
    }
    ~CreatureFixture() {
        DataFolder::SetOverride(previousFolder);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A creature of `type` spawned at `at`, its controller started.
    template <class Controller = MoxDragonController>
    Controller* Spawn(Creature::CreatureType type, const Vector3& at) {
        MoxAIController* c = manager->SpawnCreature(at, std::make_shared<Creature>(type));
        Frames(1);
        return dynamic_cast<Controller*>(c);
    }
    MoxDragonController* Dragon(const Vector3& at) { return Spawn(Creature::CreatureType::GreenDragon, at); }
    MoxPonyController* Pony(const Vector3& at) { return Spawn<MoxPonyController>(app::kPonyKind, at); }

    static anim::Animator* AnimatorOf(MoxAIController* c) {
        return c->gameObject()->GetComponentInChildren<anim::Animator>(true);
    }
    // The player far away on its own floor, so that creatures wander rather than face it.
    void PlayerAway() {
        Floor(200, 202, 200, 202);
        Frames(1);
        Place(Vector3(201, StandingHeight(0.5f), 201));
    }
};

}  // namespace ew::test
