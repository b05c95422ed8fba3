/*
 * Drives the game from a script file and renders its running state as JSON. InstallScript puts a
 * ScriptedInputPlayer on an object that outlives scene changes, registers the named actions, then
 * parses the text and checks the block kinds in it. An action that cannot do its work records a
 * failure in the script, which ScriptFailure later finds through the scene and ReportScriptFailure
 * turns into an exit code. The dump action writes what DumpGameSceneState returns: the base state
 * with player, inventory and netplay fields spliced in.
 */
#include "app/GameRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Netplay.h"
#include "app/StateDump.h"
#include "app/scene/GameScene.h"
#include "blocks/BlockObj.h"
#include "engine/core/Json.h"
#include "engine/input/InputScript.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "blocks/BlockUIItem.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "player/BlockTargeting.h"
#include "player/GameBindings.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "world/Terrain.h"

namespace ew::app {
namespace {

// Returns the first entry of that type in search order, or null when there is none.
BlockObj* FindEntry(Scene& scene, BlockObj::BlockType type) {
    for (BlockObj* entry : scene.FindObjectsOfType<BlockObj>(true)) {
        if (entry->type == type)
            return entry;
    }
    return nullptr;
}

// Replaces an existing file. Binary mode keeps the line ends as written on every platform, and one
// newline is added after the text.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << text << '\n';
    return static_cast<bool>(out);
}

}  // namespace

// The error pointer must not be null, since each failure writes through it without a check.
bool InstallScript(Engine& engine, GameScene& game, const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    // An empty file puts the string stream in a failed state, but its text is then simply empty
    // and goes to the parser like any other.
    text << in.rdbuf();

    GameObject* holder = engine.scene().CreateObject("Scripted Input");
    // the script goes on when it leaves the game for the start screen and comes back
    engine.scene().DontDestroyOnLoad(holder);
    auto* player = holder->AddComponent<ScriptedInputPlayer>();
    InputScript& script = player->script;
    // the names the game reads, whatever the player's bindings file binds them to
    script.SetInputNames(GameBindings());
    // The actions run long after this function has returned, so they capture these pointers by
    // value; capturing the locals by reference would leave them dangling. The engine and the
    // GameScene must outlive the script.
    Scene* scene = &engine.scene();
    GameScene* g = &game;
    Engine* e = &engine;
    InputScript* s = &script;
    // The two numbers are the least and the most arguments: one for click, one or two for type,
    // none for quit. That is why the actions read a[0] without checking the size.
    script.AddAction("click", {1, 1, [s, scene](const std::vector<std::string>& a) {
                                   ui::EventSystem* events = ui::EventSystem::current();
                                   if (!events)
                                       return s->Fail("click " + a[0] + ": no event system to tap with");
                                   // Looked up first so that a missing object gets its own
                                   // message, apart from a tap that something kept from arriving.
                                   if (!scene->Find(a[0]))
                                       return s->Fail("click " + a[0] + ": no active object of that name");
                                   // ClickObject has logged why it did not reach the object
                                   if (!events->ClickObject(a[0]))
                                       s->Fail("click " + a[0] + ": the tap did not reach it (see the warning above)");
                               }});
    // typed as the window's text input would bring it, then Enter: the field sees a player typing
    script.AddAction("type", {1, 2, [s, scene](const std::vector<std::string>& a) {
                                  // The label holds the field's name when two arguments are given,
                                  // but the text itself when there is only one.
                                  const std::string step = "type " + a[0];
                                  ui::EventSystem* events = ui::EventSystem::current();
                                  if (!events)
                                      return s->Fail(step + ": no event system to type with");
                                  // With two arguments the first names the field to select; with
                                  // one, the text goes to whatever is already selected.
                                  if (a.size() == 2) {
                                      GameObject* go = scene->Find(a[0]);
                                      auto* named = go ? go->GetComponent<ui::InputField>() : nullptr;
                                      if (!named)
                                          return s->Fail(step + ": no active input field of that name");
                                      events->SetSelectedGameObject(go);
                                  }
                                  // Read back from the event system so that both forms pass the
                                  // same focus test, including a field selected just above.
                                  GameObject* selected = events->selectedObject();
                                  auto* field = selected ? selected->GetComponent<ui::InputField>() : nullptr;
                                  if (!field || !field->isFocused())
                                      return s->Fail(step + ": no input field has the focus");
                                  // The last argument is the text in both forms: the second of
                                  // two, or the only one.
                                  if (!events->TextInput(a.back()))
                                      return s->Fail(step + ": the field did not take the text");
                                  events->KeyDown("return");
                              }});
    script.AddAction("equip", {1, 1, [s, scene](const std::vector<std::string>& a) {
                                   // The parse result is dereferenced without a test because the
                                   // loop at the end of InstallScript has already refused scripts
                                   // with an unknown block kind. Dropping that loop would break
                                   // this line.
                                   BlockObj* entry = FindEntry(*scene, *ParseBlockType(a[0]));
                                   if (!entry)
                                       return s->Fail("equip " + a[0] + ": the block catalogue has no entry for it");
                                   // Asked for when the action runs, as the script also goes on in
                                   // scenes that may have no player.
                                   if (!PlayerController::PlayerCont())
                                       return s->Fail("equip " + a[0] + ": no player to hold it");
                                   PlayerController::PlayerCont()->SetEquippedBlock(entry);
                               }});
    script.AddAction("dump", {1, 1, [s, e, g](const std::vector<std::string>& a) {
                                  if (!WriteText(a[0], DumpGameSceneState(*e, *g)))
                                      s->Fail("dump " + a[0] + ": the file could not be written");
                              }});
    script.AddAction("quit", {0, 0, [e](const std::vector<std::string>&) { e->RequestQuit(); }});

    std::string why;
    if (!script.Parse(text.str(), &why)) {
        *error = path + ": " + why;
        return false;
    }
    // The parser takes any word as the argument of equip, so the kinds are checked here. A
    // misspelt one is then reported with its line at load, not halfway through the run.
    for (const ScriptCommand& c : script.commands()) {
        if (c.action == "equip" && !ParseBlockType(c.args[0])) {
            *error = path + ": line " + std::to_string(c.line) + ": unknown block kind '" + c.args[0] + "'";
            return false;
        }
    }
    return true;
}

// An empty result means either that no script is installed or that nothing in it has failed.
std::string ScriptFailure(Engine& engine) {
    auto* player = engine.scene().FindObjectOfType<ScriptedInputPlayer>(true);
    return player ? player->script.failure() : std::string();
}

// Returns 0 without a failure and 2 with one, after printing the reason to stderr.
int ReportScriptFailure(Engine& engine, const std::string& path) {
    std::string why = ScriptFailure(engine);
    if (why.empty())
        return 0;
    std::fprintf(stderr, "emberwild: %s: %s\n", path.c_str(), why.c_str());
    return 2;
}

namespace {

// The block menu as the player sees it and what the store keeps of it, as a field and a comma
// (nothing without a menu).
std::string DumpInventory(const InventoryController* menu) {
    if (!menu) return {};
    JsonWriter w(false);
    w.BeginObject();
    w.Field("open", menu->InventoryPanel && menu->InventoryPanel->activeSelf());
    w.Field("selected", menu->selectedPos);
    w.Key("quickBar").BeginArray();
    for (const BlockUIItem* slot : menu->selectionButtons) {
        // An empty slot is written as an empty string, not skipped, so an index in the array stays
        // the slot's position in the bar.
        const char* kind = slot && slot->CurrentBlock ? EnumName(slot->CurrentBlock->type) : nullptr;
        w.Value(kind ? kind : "");
    }
    w.EndArray();
    w.Key("unlockedBlocks").BeginArray();
    for (const BlockObj* entry : menu->blockObjs) {
        if (entry->CheckIfUnlocked()) w.Value(EnumName(entry->type));
    }
    w.EndArray();
    w.Key("videos").BeginObject();
    for (auto c : {BlockObj::BlockCategory::Basic, BlockObj::BlockCategory::Special, BlockObj::BlockCategory::Flower,
                   BlockObj::BlockCategory::House})
        w.Field(EnumName(c), Serialization::GetVideosWatched(c));
    w.EndObject();
    w.Key("unlockedDragons").BeginArray();
    // Casting the counter relies on the creature types being numbered from 0 without gaps.
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        const auto kind = static_cast<Creature::CreatureType>(i);
        if (Serialization::GetCreatureUnlocked(kind)) w.Value(EnumName(kind));
    }
    w.EndArray();
    const EggController* egg = menu->eggController;
    w.Field("eggScreen", egg && egg->eggCanvas && egg->eggCanvas->activeInHierarchy());
    w.Field("allBlocksUnlocked", menu->allBlocksUnlocked);
    w.Field("allDragonsUnlocked", menu->allDragonsUnlocked);
    w.EndObject();
    // The trailing comma is there because DumpGameSceneState puts this text in front of other
    // fields.
    return "\"inventory\": " + w.str() + ",";
}

}  // namespace

// Gives one of three results: the engine state off the game scene, the plain game state while the
// player or its body is missing, and otherwise the game state with the extra fields. The scene
// test must come first, before anything in game is followed.
std::string DumpGameSceneState(Engine& engine, const GameScene& game) {
    // off the game scene (back at the start screen) the objects `game` points to are gone
    if (engine.scenes().activeSceneName() != kGameScene)
        return DumpEngineState(engine);
    std::string base = DumpGameState(engine, game.world);
    PlayerController* pc = game.player.player;
    MoxFirstPersonController* body = game.player.firstPerson;
    if (!pc || !body)
        return base;
    JsonWriter w(false);
    w.BeginObject();
    Vector3 p = body->transform().position();
    w.Key("position").BeginArray().Value(p.x).Value(p.y).Value(p.z).EndArray();
    w.Field("grounded", body->controller && body->controller->isGrounded());
    w.Field("fly", body->fly);
    w.Field("swim", body->swim);
    w.Field("flyTimeRemaining", static_cast<double>(pc->flyTimeRemaining));
    const char* held = EnumName(pc->EquippedBlockType);
    w.Field("equipped", held ? held : "");
    // the block the view centre rests on, as a dig would find it
    RaycastHit hit;
    // Without an input controller or a hit, the "target" key is left out altogether, so a reader
    // must allow for its absence.
    if (pc->inputController &&
        pc->inputController->RaycastForwardWithoutSelf(static_cast<float>(body->BlockDigDistance()), hit, false)) {
        RayHit cell = ToBlockHit(hit);
        // Both calls get the same hit and the same flag, so the position and the class describe
        // one cell.
        WorldPos c = Terrain::GetBlockPos(cell, false);
        BlockRef b = Terrain::GetBlock(cell, false);
        w.Key("target").BeginObject();
        w.Key("cell").BeginArray().Value(c.x).Value(c.y).Value(c.z).EndArray();
        w.Field("class", b ? b->ClassName() : "");
        w.EndObject();
    }
    w.EndObject();
    const std::string menu = DumpInventory(game.inventory);
    // insert after the opening brace of the game state
    std::size_t brace = base.find('{');
    if (brace == std::string::npos)
        return base;
    // For a base of {"a":1} this gives {"player": {...},"inventory": {...},"a":1}, with the
    // netplay text before "a". Each inserted part must be empty or end in a comma, and the base
    // needs at least one field of its own, or the last comma would make the JSON invalid.
    return base.substr(0, brace + 1) + "\"player\": " + w.str() + "," + menu + DumpNetplay(engine) +
           base.substr(brace + 1);
}

}  // namespace ew::app
