// The creature templates, registered by resource path: one dragon per kind ("Creatures/" + the
// kind's name) and the pony ("Creatures/Pony"), each a creature object on the creature layer with
// its capsule, its controller and its record (named for the kind), and the model of the creature
// art with its effects under it. And which template the creature manager makes for each kind.
#pragma once

#include <string>

#include "creatures/record/Creature.h"

namespace ew {
class CreatureManager;
class Scene;
}  // namespace ew

namespace ew::app {

inline constexpr const char* kPonyTemplate = "Creatures/Pony";
// The kind whose creatures are ponies: the one companion of its kind among the first creatures
// of a new world, so the pony lives in every game from the start (see the .cpp).
inline constexpr Creature::CreatureType kPonyKind = Creature::CreatureType::BananaDragon;

std::string CreatureTemplatePath(Creature::CreatureType type);

void RegisterCreatureTemplates(Scene& scene);
// Sets the manager's template of every kind: the kind's dragon, the pony for kPonyKind.
void AssignCreatureTemplates(CreatureManager& manager, const Scene& scene);

}  // namespace ew::app
