// The creatures' part of the game scene: the templates, the creature manager wired to the world
// and the game manager, the creatures' layer (they walk through plants as the player does), and
// the creature panel with its ride and love buttons ("PonyMount", "PonyLove"), which the game
// manager shows while the player looks at a companion near enough.
#pragma once

namespace ew {
class CreatureManager;
class GameManager;
class GameObject;
class MoxInputController;
class PhysicsWorld;
class PonyMenu;
class Scene;
class World;
}  // namespace ew

namespace ew::app {

struct CreatureRig {
    CreatureManager* manager = nullptr;
    GameObject* panel = nullptr;  // "PonyPanel"
    GameObject* mount = nullptr;  // its ride button
    PonyMenu* menu = nullptr;
};

// `hud` is the game's interface canvas; `input` holds the dismount and fire buttons.
CreatureRig BuildCreatureRig(Scene& scene, World* world, PhysicsWorld* physics, GameManager* manager, GameObject* hud,
                             MoxInputController* input);

}  // namespace ew::app
