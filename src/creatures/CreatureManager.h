// The creatures of the world: it makes them from the template of their kind, keeps the list of
// the controllers it spawned and steps them (each frame and each physics step, in spawn order),
// places the first fourteen dragons of a new installation, brings a kind to the player, restores
// and saves the creatures with the world, and renders a kind into a picture for the menu.
//
// Where the stored data would lose or break creatures, this does the sound thing:
// - a stored record of a kind outside the enumeration spawns nothing (a log line says so);
// - a stored happiness is read clamped to [0, 1], and NaN as 0;
// - a loaded creature keeps its stored name (a name given in chat is the player's data), while a
//   new one takes its template's name;
// - after a load "creatures" holds the number of kinds unlocked (what the menu shows), counted
//   from the unlock flags, not the number of records;
// - creatures whose cells coincide at a save (summoning moves a whole kind to one point) are not
//   lost: the file keys records by cell, so a clashing record is stored under the next free cell
//   above it;
// - GetCreature on an empty list returns none.
//
// In a game that joined another's, the server's creature manager owns the creatures: after
// LeaveCreaturesToServer this one spawns, loads and saves none (CreateCreature still makes the
// copies the game shows of the server's).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "creatures/record/Creature.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class Camera;
class CompanionTargeting;
class GameObject;
class MoxAIController;
class RenderTexture;
class Transform;
class World;
struct Template;
namespace ui {
class RawImage;
}

class CreatureManager : public Component {
public:
    using CreatureType = Creature::CreatureType;

    // Every spawned creature, in spawn order; nothing removes one while the scene lives.
    std::vector<Handle<MoxAIController>> ActiveAIControllers;
    // The template of each kind, in the enumeration's order (the design's 21 fields named as the
    // kinds); scene data.
    std::array<const Template*, Creature::kCreatureTypeCount> templates{};
    World* world = nullptr;
    CompanionTargeting* gameManager = nullptr;
    std::shared_ptr<RenderTexture> rt;  // the last menu picture made

    // The creature manager of the running game (its engine's services).
    static CreatureManager* Instance();

    const Template*& TemplateOf(CreatureType type) { return templates[static_cast<std::size_t>(type)]; }

    // A copy of the kind's template at `position`, unturned; none for a kind outside the
    // enumeration or without a template.
    GameObject* CreateCreature(const Vector3& position, const Creature& creature);
    // CreateCreature, then the copy's controller takes `creature` as its record (with the
    // template's name unless `keepName`), learns the game manager and joins the list.
    MoxAIController* SpawnCreature(const Vector3& position, std::shared_ptr<Creature> creature, bool keepName = false);
    // Brings every creature of `type` to pos + (0, 0, 5); spawns one near pos when there is none.
    void PlaceCreature(const Vector3& pos, CreatureType type);
    void PlaceCreature(const Transform& pos, CreatureType type);
    // The first creature of that kind, else the first of the list; none while the list is empty.
    MoxAIController* GetCreature(CreatureType creature) const;

    // Gives up this game's own creatures for the server's: the first spawn stops, the spawned
    // creatures go, and nothing is spawned, loaded or saved from now on.
    void LeaveCreaturesToServer();
    bool creaturesFromServer() const { return fromServer_; }
    // Where a summons goes once the creatures are the server's (PlaceCreature asks it instead of
    // moving or spawning anything here); none: a summons does nothing then.
    std::function<void(const Vector3&, CreatureType)> summonOnServer;

    void LoadCreatures();
    void SaveCreatures();
    // The records as a save stores them, each with its cell set (see the header comment).
    std::vector<std::shared_ptr<Creature>> RecordsToSave();
    // The first set of creatures of an installation, 5 s after the start, one a frame.
    Routine InitCreatures();

    void OnUpdate(float deltaTime);
    void OnFixedUpdate(float fixedDeltaTime);

    // Renders a copy of the creature's kind into a new 256 x 256 texture through `renderCam`
    // (which looks at (0, 2000, 0)) and shows it in `rawImage`.
    ui::RawImage* CreateMenuIcon(Camera* renderCam, ui::RawImage* rawImage, const Creature& creature);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool fromServer_ = false;
    // A spawn of a new creature of `type` at pos + (0, 10, 0) + (0, 0, a) + (-b, 0, 0), a and b
    // drawn from -5 to 4.
    MoxAIController* SpawnNear(const Vector3& pos, CreatureType type);
};

// The number of dragon kinds the unlock flags count as unlocked (the first three always).
int CountCreatureKindsUnlocked();

}  // namespace ew
