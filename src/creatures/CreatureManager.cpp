// Spawning, stepping, the first spawn, summoning, loading and saving of creatures, and the menu
// picture of a kind.
#include "creatures/CreatureManager.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "creatures/MoxAIController.h"
#include "creatures/art/MenuPicture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/ui/RawImage.h"
#include "persistence/SaveFiles.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "world/World.h"
#include "world/WorldPos.h"

namespace ew {
namespace {

using CreatureType = Creature::CreatureType;

// Guards the index into `templates`: a kind read from a save can hold a number outside the
// enumeration, for which EnumName is expected to give null.
bool IsKind(CreatureType type) {
    return EnumName(type) != nullptr;
}

// The stored happiness as the game uses it: within [0, 1], NaN as 0.
float ClampedHappiness(float stored) {
    // Written as a negated comparison because NaN fails every comparison; `stored < 0` would let
    // it through.
    if (!(stored >= 0))
        return 0;
    return stored > 1 ? 1.0f : stored;
}

// The cell a position is saved under: each coordinate truncated toward zero.
WorldPos SavedCell(const Vector3& p) {
    return WorldPos(static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y)),
                    static_cast<int>(std::trunc(p.z)));
}

}  // namespace

int CountCreatureKindsUnlocked() {
    int n = 0;
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i)
        n += Serialization::GetCreatureUnlocked(static_cast<CreatureType>(i)) ? 1 : 0;
    return n;
}

CreatureManager* CreatureManager::Instance() {
    return Services::Current().Find<CreatureManager>();
}

void CreatureManager::Awake() {
    Services::Of(*this).Provide(this);
}

void CreatureManager::OnDestroy() {
    Services::Of(*this).Withdraw(this);
}

// LeaveCreaturesToServer has to come before this to keep the first spawn and the load from
// starting. On a new installation both run, and the stored creatures join the list first because
// InitCreatures waits before it spawns.
void CreatureManager::Start() {
    if (fromServer_)
        return;
    if (Serialization::GetInt(Serialization::keys::SpawnComplete, 0) != 1)
        StartRoutine(InitCreatures());
    LoadCreatures();
}

// Reads only the kind from `creature` and does not add the copy to ActiveAIControllers, so the
// caller has to register or destroy it.
GameObject* CreatureManager::CreateCreature(const Vector3& position, const Creature& creature) {
    if (!IsKind(creature.Type))
        return nullptr;
    const Template* t = templates[static_cast<std::size_t>(creature.Type)];
    if (!t) {
        Log::Warning(std::string("CreatureManager: no template for ") + EnumName(creature.Type));
        return nullptr;
    }
    return scene().Instantiate(t, position, math::Identity());
}

// Returns none on any failure, with no copy left in the scene and no entry in the list.
MoxAIController* CreatureManager::SpawnCreature(const Vector3& position, std::shared_ptr<Creature> creature,
                                                bool keepName) {
    if (!creature || fromServer_)
        return nullptr;
    GameObject* copy = CreateCreature(position, *creature);
    if (!copy)
        return nullptr;
    auto* controller = copy->GetComponent<MoxAIController>();
    if (!controller) {
        Log::Warning("CreatureManager: the template of " + std::string(EnumName(creature->Type)) +
                     " has no creature controller");
        scene().DestroyImmediate(copy);
        return nullptr;
    }
    controller->gameManager = gameManager;
    // Has to precede the move below, which replaces the template's own record, the source of the
    // name, and leaves `creature` empty.
    if (!keepName && controller->creature)
        creature->CreatureName = controller->creature->CreatureName;
    controller->creature = std::move(creature);
    // The list holds handles, so the loops over it check each one with Get and skip a controller
    // that is gone.
    ActiveAIControllers.push_back(controller->handle<MoxAIController>());
    return controller;
}

MoxAIController* CreatureManager::SpawnNear(const Vector3& pos, CreatureType type) {
    const int a = Random::Range(-5, 5);
    const int b = Random::Range(-5, 5);
    // With a = 3 and b = -2 the creature appears at pos + (2, 10, 3), ten units up.
    const Vector3 at =
        pos + Vector3(0, 10, 0) + Vector3(0, 0, static_cast<float>(a)) + Vector3(static_cast<float>(-b), 0, 0);
    return SpawnCreature(at, std::make_shared<Creature>(type));
}

// Moves all creatures of the kind to the same point, not just the nearest; RecordsToSave later
// gives them separate cells.
void CreatureManager::PlaceCreature(const Vector3& pos, CreatureType type) {
    if (fromServer_) {
        if (summonOnServer)
            summonOnServer(pos, type);
        return;
    }
    bool found = false;
    for (const Handle<MoxAIController>& h : ActiveAIControllers) {
        MoxAIController* c = h.Get();
        if (!c || !c->creature || c->creature->Type != type)
            continue;
        c->transform().SetPosition(Vector3(pos.x, pos.y, pos.z + 5));
        found = true;
    }
    if (!found)
        SpawnNear(pos, type);
}

void CreatureManager::PlaceCreature(const Transform& pos, CreatureType type) {
    PlaceCreature(pos.position(), type);
}

// The fallback can be of another kind, so a caller that needs the exact kind has to check the
// record of what it gets.
MoxAIController* CreatureManager::GetCreature(CreatureType creature) const {
    MoxAIController* first = nullptr;
    for (const Handle<MoxAIController>& h : ActiveAIControllers) {
        MoxAIController* c = h.Get();
        if (!c)
            continue;
        if (!first)
            first = c;
        if (c->creature && c->creature->Type == creature)
            return c;
    }
    return first;
}

Routine CreatureManager::InitCreatures() {
    co_await Seconds{5};
    struct Phase {
        const char* log;
        CreatureType type;
        int count;
    };
    static constexpr Phase kPhases[] = {{"生成监控人*5", CreatureType::AquaDragon, 5},
                                        {"生成马桶人*5", CreatureType::VivevDragon, 5},
                                        {"生成音响人*1", CreatureType::BananaDragon, 1},
                                        {"生成帕姆尼*3", CreatureType::PinkDragon, 3}};
    for (const Phase& phase : kPhases) {
        Log::Info(phase.log);
        for (int i = 0; i < phase.count; ++i) {
            // every spawn at the end of its own frame: the first as the wait ends, so that a
            // wait for the end of the frame after it does not land in the same frame
            co_await EndOfFrame{};
            // Looked up again for every spawn, so the creatures follow a player who walks during
            // the sequence; without a player they appear around the origin.
            MoxFirstPersonController* body = MoxFirstPersonController::instance();
            SpawnNear(body ? body->transform().position() : Vector3(0), phase.type);
        }
    }
    // Set only after the last of the 5 + 5 + 1 + 3 = 14 spawns, so a sequence cut short starts
    // again from the beginning at the next start.
    Serialization::SetInt(Serialization::keys::SpawnComplete, 1);
}

// The flag goes up first, which turns away later spawns, loads and saves; stopping the routines
// then ends InitCreatures even in the middle of its wait. The objects are destroyed before the
// list is cleared because the list is the way to find them.
void CreatureManager::LeaveCreaturesToServer() {
    fromServer_ = true;
    StopAllRoutines();
    for (const Handle<MoxAIController>& h : ActiveAIControllers)
        if (MoxAIController* c = h.Get())
            scene().DestroyImmediate(c->gameObject());
    ActiveAIControllers.clear();
}

void CreatureManager::LoadCreatures() {
    if (!world || fromServer_)
        return;
    std::optional<std::vector<std::shared_ptr<Creature>>> stored = Serialization::LoadCreatures(*world);
    // With nothing stored, the unlock flags and the unlocked count stay as they were.
    if (!stored)
        return;
    for (std::shared_ptr<Creature>& record : *stored) {
        if (!record)
            continue;
        // Checked before the record is used, so one bad record costs only itself and the rest
        // still load.
        if (!IsKind(record->Type)) {
            Log::Warning("CreatureManager: skipped a stored creature of unknown kind " +
                         std::to_string(static_cast<int>(record->Type)) + " at " + std::to_string(record->worldPos.x) +
                         "," + std::to_string(record->worldPos.y) + "," + std::to_string(record->worldPos.z));
            continue;
        }
        record->happiness = ClampedHappiness(record->happiness);
        // Cell and kind are copied out because the call below moves the record away: reading them
        // through `record` in the same argument list or after it could meet an empty pointer.
        const WorldPos p = record->worldPos;
        const CreatureType type = record->Type;
        // Half a unit above the saved cell: (3, 20, -4) spawns at (3, 20.5, -4), which truncates
        // back to the same cell if the creature has not moved.
        SpawnCreature(Vector3(static_cast<float>(p.x), static_cast<float>(p.y) + 0.5f, static_cast<float>(p.z)),
                      std::move(record), true);
        Serialization::SetCreatureUnlocked(type, true);
    }
    // Counted after the loop, once the flags are set, so two records of one kind add one.
    Serialization::SetNumberCreaturedUnlocked(CountCreatureKindsUnlocked());
}

// Writes the chosen cell into each live record and returns the same shared records, not copies.
// Earlier creatures in spawn order keep their own cell, and later ones give way.
std::vector<std::shared_ptr<Creature>> CreatureManager::RecordsToSave() {
    std::vector<std::shared_ptr<Creature>> list;
    std::unordered_set<WorldPos> taken;
    for (const Handle<MoxAIController>& h : ActiveAIControllers) {
        MoxAIController* c = h.Get();
        if (!c || !c->creature)
            continue;
        const Vector3 p = c->transform().position();
        // Infinity and NaN have no integer value, and converting them in SavedCell would be
        // undefined behaviour.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        WorldPos cell = SavedCell(p);
        // Three creatures standing in cell (4, 20, 9) are stored at y 20, 21 and 22.
        while (taken.contains(cell))
            ++cell.y;  // the file keeps one record per cell: the next free one above
        taken.insert(cell);
        c->creature->worldPos = cell;
        list.push_back(c->creature);
    }
    return list;
}

void CreatureManager::SaveCreatures() {
    if (!world || fromServer_)
        return;
    Serialization::SaveCreatures(RecordsToSave(), *world);
}

void CreatureManager::OnUpdate(float deltaTime) {
    // Walks by index and rereads the size because a controller's update may spawn another
    // creature: the push could reallocate the list and invalidate an iterator. A creature added
    // during the pass is stepped in the same pass.
    for (std::size_t i = 0; i < ActiveAIControllers.size(); ++i) {
        if (MoxAIController* c = ActiveAIControllers[i].Get())
            c->OnUpdate(deltaTime);
    }
}

void CreatureManager::OnFixedUpdate(float fixedDeltaTime) {
    // By index for the same reason as in OnUpdate.
    for (std::size_t i = 0; i < ActiveAIControllers.size(); ++i) {
        if (MoxAIController* c = ActiveAIControllers[i].Get())
            c->OnFixedUpdate(fixedDeltaTime);
    }
}

ui::RawImage* CreatureManager::CreateMenuIcon(Camera* renderCam, ui::RawImage* rawImage, const Creature& creature) {
    GameObject* copy = CreateCreature(Vector3(0), creature);
    // drawn posed as the kind first stands; without a renderer the texture stays empty
    std::shared_ptr<RenderTexture> picture =
        copy && renderCam ? creature_art::DrawMenuPicture(*renderCam, *copy) : nullptr;
    // Reached when the kind has no copy, there is no camera or the drawing gave nothing. The
    // camera is pointed at the new texture, so what it renders later lands in the picture the menu
    // holds.
    if (!picture) {
        picture = std::make_shared<RenderTexture>(256, 256, 16);
        if (renderCam)
            renderCam->targetTexture = picture;
    }
    rt = picture;
    // The copy served only for the drawing and never joined the list, so destroying it leaves no
    // handle to clean up.
    if (copy)
        scene().DestroyImmediate(copy);
    // `rt` keeps the picture even without an image to show it in; a null `rawImage` is simply
    // returned as null.
    if (rawImage)
        rawImage->texture = rt;
    return rawImage;
}

}  // namespace ew
