// The creature manager, the creatures' layer and the creature panel in the game scene.
#include "app/scene/CreatureRig.h"

#include "app/scene/CreatureTemplates.h"
#include "creatures/CreatureManager.h"
#include "creatures/PonyMenu.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "player/MoxInputController.h"
#include "player/PlayerRig.h"
#include "shell/GameManager.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {

CreatureRig BuildCreatureRig(Scene& s, World* world, PhysicsWorld* physics, GameManager* manager, GameObject* hud,
                             MoxInputController* input) {
    texts::Register(
        {{"骑乘", "Ride"},
         {"喜爱", "Love"},
         {"飞龙的喜爱", "The dragon's love"},
         {"你想要观看视频免费获得飞龙的好感度嘛?", "Would you like to watch a video to win the dragon's love?"}});
    RegisterCreatureTemplates(s);
    if (physics)
        physics->IgnoreLayerCollision(PlayerLayers::Creature, PlayerLayers::NoWalk);

    CreatureRig rig;
    rig.manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
    AssignCreatureTemplates(*rig.manager, s);
    rig.manager->world = world;
    rig.manager->gameManager = manager;

    if (hud) {
        using namespace uib;
        rig.panel = Box(s, "PonyPanel", hud, {1, 0.5f}, {170, 150}, {-105, 0});
        // under the screens that open over the game, as the other in-game controls are, but over
        // the touch controls, whose look pad covers the right of the screen and would take the taps
        Transform* touch = hud->transform().Find("Touch Controls");
        rig.panel->transform().SetSiblingIndex(touch ? touch->GetSiblingIndex() + 1 : 1);
        // shown, their round buttons fill the bottom right: the panel stands clear of them, inward
        if (touch && touch->gameObject()->activeSelf())
            if (auto* rect = rig.panel->GetComponent<ui::RectTransform>()) rect->anchoredPosition.x = -360;
        rig.menu = rig.panel->AddComponent<PonyMenu>();
        rig.menu->gameManager = manager;
        if (input) {
            rig.menu->dismountButton = input->dismountButton;
            rig.menu->fireButton = input->fireButton;
        }
        ui::Button* ride = MakeButton(s, rig.panel, "PonyMount", "骑乘", kSecondary, {0.5f, 0.5f}, {150, 56}, {0, 36});
        ui::Button* love = MakeButton(s, rig.panel, "PonyLove", "喜爱", kSecondary, {0.5f, 0.5f}, {150, 56}, {0, -36});
        PonyMenu* menu = rig.menu;
        ride->onClick.AddListener([menu] { menu->MountPony(); });
        love->onClick.AddListener([menu] { menu->LoveButton(); });
        rig.mount = ride->gameObject();
        rig.panel->SetActive(false);  // the game manager shows it while a companion is targeted
    }
    if (manager) {
        manager->creatureManager = rig.manager;
        if (rig.panel)
            manager->ponyPanel = rig.panel->handle();
        if (rig.mount)
            manager->ponyMount = rig.mount->handle();
    }
    return rig;
}

}  // namespace ew::app
