// Test fixture for the reward screen and the free-gift popup: the creature fixture (engine, player,
// creature manager, message box, a scripted host whose video reports arrive at the start of the
// next frame) with the block menu over a catalogue the test chooses, the egg controller, the
// reward screen and the popup as the game's rigs build them, and stand-ins for the layers the
// reward screen hides. Frames run at 0.02 s.
#pragma once

#include <string>
#include <vector>

#include "app/scene/InventoryRig.h"
#include "app/scene/RewardScreenRig.h"
#include "creatures/CreatureFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "inventory/PopupVideo.h"
#include "inventory/VideoWatchReward.h"
#include "rewards/HostVideos.h"

namespace ew::test {

struct CatalogueEntry {
    BlockObj::BlockType type;
    BlockObj::BlockCategory category;
    int videos;
};

// The four kinds every installation has, after `more` (scene order).
inline std::vector<CatalogueEntry> FreeFourAnd(std::vector<CatalogueEntry> more) {
    using K = BlockObj::BlockType;
    const auto basic = BlockObj::BlockCategory::Basic;
    for (K k : {K::GrassBlock, K::Sand, K::Gravel, K::GravelGrass})
        more.push_back({k, basic, 0});
    return more;
}

struct RewardFixture : CreatureFixture {
    std::vector<BlockObj*> catalogue;
    app::InventoryRig inventory;
    InventoryController* menu = nullptr;
    EggController* egg = nullptr;
    app::RewardScreen screen;
    VideoWatchReward* reward = nullptr;
    GameObject* hud = nullptr;
    GameObject* light = nullptr;
    GameObject* worldCanvas = nullptr;
    GameObject* controls = nullptr;

    // The scene is built but no frame has run: a test may still set up the store or the popup.
    RewardFixture(const std::vector<CatalogueEntry>& entries, const std::string& name) : CreatureFixture(true, name) {
        host->rewardedMethods = rewards::RewardedPlacementNames();
        Scene& s = engine.scene();
        GameObject* root = s.CreateObject("Catalogue");
        for (const CatalogueEntry& e : entries) {
            auto* entry = s.CreateObject(EnumName(e.type), root)->AddComponent<BlockObj>();
            entry->type = e.type;
            entry->category = e.category;
            entry->videosToUnlock = e.videos;
            entry->blockName = EnumName(e.type);
            catalogue.push_back(entry);
        }
        hud = ui::CreateCanvas(s, "Game Canvas")->gameObject();
        inventory = app::BuildInventory(s, hud, catalogue, manager, &rig.body->transform());
        menu = inventory.controller;
        egg = s.CreateObject("Egg")->AddComponent<EggController>();
        menu->eggController = egg;
        screen = app::BuildRewardScreen(s, nullptr, menu);
        reward = screen.controller;
        light = s.CreateObject("Directional Light");
        worldCanvas = s.CreateObject("World Canvas");
        controls = s.CreateObject("Player Controls");
        reward->directionalLight = light;
        reward->worldSpaceCanvas = worldCanvas;
        reward->screenSpaceCanvas = hud;
        reward->playerControls = controls;
    }

    // Frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (engine.time() < from + seconds - 1e-6)
            Frames(1);
    }
    bool Shown(const GameObject* go) const { return go && go->activeInHierarchy(); }
    bool Shown(const Component* c) const { return c && c->gameObject()->activeInHierarchy(); }
    bool Bouncing(const Component* effect) { return engine.routines().Count(effect) > 0; }
};

}  // namespace ew::test
