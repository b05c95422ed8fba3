#include "app/GameRun.h"

#include <fstream>
#include <sstream>

#include "app/StateDump.h"
#include "app/scene/GameScene.h"
#include "blocks/BlockObj.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "player/BlockTargeting.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "world/Terrain.h"

namespace ew::app {
namespace {

BlockObj* FindEntry(Scene& scene, BlockObj::BlockType type) {
    for (BlockObj* entry : scene.FindObjectsOfType<BlockObj>(true)) {
        if (entry->type == type)
            return entry;
    }
    return nullptr;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << text << '\n';
    return static_cast<bool>(out);
}

}  // namespace

bool InstallScript(Engine& engine, GameScene& game, const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();

    auto* player = engine.scene().CreateObject("Scripted Input")->AddComponent<ScriptedInputPlayer>();
    InputScript& script = player->script;
    Scene* scene = &engine.scene();
    GameScene* g = &game;
    Engine* e = &engine;
    script.AddAction("click", {1, 1, [](const std::vector<std::string>& a) {
                                   ui::EventSystem* events = ui::EventSystem::current();
                                   if (!events)
                                       Log::Warning("script: no event system to click " + a[0]);
                                   else
                                       events->ClickObject(a[0]);
                               }});
    script.AddAction("equip", {1, 1, [scene](const std::vector<std::string>& a) {
                                   BlockObj* entry = FindEntry(*scene, *ParseBlockType(a[0]));
                                   if (!entry)
                                       Log::Warning("script: the catalogue has no entry for " + a[0]);
                                   if (PlayerController::PlayerCont)
                                       PlayerController::PlayerCont->SetEquippedBlock(entry);
                               }});
    script.AddAction("dump", {1, 1, [e, g](const std::vector<std::string>& a) {
                                  if (!WriteText(a[0], DumpGameSceneState(*e, *g))) {
                                      Log::Error("script: could not write the dump to " + a[0]);
                                  }
                              }});
    script.AddAction("quit", {0, 0, [e](const std::vector<std::string>&) { e->RequestQuit(); }});

    std::string why;
    if (!script.Parse(text.str(), &why)) {
        *error = path + ": " + why;
        return false;
    }
    for (const ScriptCommand& c : script.commands()) {
        if (c.action == "equip" && !ParseBlockType(c.args[0])) {
            *error = path + ": line " + std::to_string(c.line) + ": unknown block kind '" + c.args[0] + "'";
            return false;
        }
    }
    return true;
}

std::string DumpGameSceneState(Engine& engine, const GameScene& game) {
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
    if (pc->inputController &&
        pc->inputController->RaycastForwardWithoutSelf(static_cast<float>(body->BlockDigDistance()), hit, false)) {
        RayHit cell = ToBlockHit(hit);
        WorldPos c = Terrain::GetBlockPos(cell, false);
        BlockRef b = Terrain::GetBlock(cell, false);
        w.Key("target").BeginObject();
        w.Key("cell").BeginArray().Value(c.x).Value(c.y).Value(c.z).EndArray();
        w.Field("class", b ? b->ClassName() : "");
        w.EndObject();
    }
    w.EndObject();
    // insert after the opening brace of the game state
    std::size_t brace = base.find('{');
    if (brace == std::string::npos)
        return base;
    return base.substr(0, brace + 1) + "\"player\": " + w.str() + "," + base.substr(brace + 1);
}

}  // namespace ew::app
