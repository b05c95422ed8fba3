// The egg screen on a real engine with the player rig, the block menu, a creature manager with a
// dragon template per kind and a scripted host for the egg videos: which kinds an egg can hatch,
// the unlock recorded at the tap, the hatchling that grows on the screen without acting as a
// creature of the world, the ways back to the game and the wait for another egg video.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "creatures/CreatureManager.h"
#include "creatures/MoxDragonController.h"
#include "creatures/art/Models.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "player/PlayerFixture.h"
#include "world/GameConstants.h"

namespace ew {
namespace {

using CreatureType = Creature::CreatureType;

std::string TemplateName(CreatureType type) {
    return std::string("Template ") + EnumName(type);
}

// A dragon of the kind as the world makes it: capsule, controller, record and model.
GameObject* MakeDragon(Scene& s, CreatureType type) {
    GameObject* root = s.CreateObject(EnumName(type));
    root->layer = PlayerLayers::Creature;
    auto* capsule = root->AddComponent<CharacterController>();
    capsule->radius = 0.45f;
    capsule->height = 1.5f;
    capsule->center = Vector3(0, 0.75f, 0);
    creature_art::BuildDragon(s, type, root);
    auto* dragon = root->AddComponent<MoxDragonController>();
    dragon->creature = std::make_shared<Creature>(type);
    dragon->creature->CreatureName = TemplateName(type);
    return root;
}

// Runs the egg screen's per-frame step as the game manager does; the creature manager's too
// when asked.
class EggDriver : public Component {
public:
    EggController* egg = nullptr;
    CreatureManager* creatures = nullptr;
    void Update() override {
        egg->OnUpdate(Time::deltaTime());
        if (creatures)
            creatures->OnUpdate(Time::deltaTime());
    }
    void FixedUpdate() override {
        if (creatures)
            creatures->OnFixedUpdate(Time::fixedDeltaTime());
    }
};

struct EggFixture : test::PlayerFixture {
    CreatureManager* manager = nullptr;
    InventoryController* menu = nullptr;
    EggController* egg = nullptr;
    EggDriver* driver = nullptr;
    GameObject* eggCanvas = nullptr;
    GameObject* light = nullptr;
    GameObject* hud = nullptr;
    GameObject* worldCanvas = nullptr;
    GameObject* controls = nullptr;

    // `unlockedBefore`: kinds the store holds as unlocked before the screen starts.
    explicit EggFixture(const std::vector<CreatureType>& unlockedBefore = {}) {
        Random::InitState(77);
        for (CreatureType kind : unlockedBefore)
            Serialization::SetCreatureUnlocked(kind, true);
        Scene& s = engine.scene();
        manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
        for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
            const auto type = static_cast<CreatureType>(i);
            const std::string path = std::string("Creatures/") + EnumName(type);
            s.RegisterTemplate(path, [type](Scene& sc) { return MakeDragon(sc, type); });
            manager->TemplateOf(type) = s.LoadTemplate(path);
        }
        manager->world = world;
        Serialization::SetInt(Serialization::keys::SpawnComplete, 1);

        light = s.CreateObject("Sun");
        hud = s.CreateObject("Hud");
        worldCanvas = s.CreateObject("WorldCanvas");
        controls = s.CreateObject("Controls");
        menu = s.CreateObject("Inventory")->AddComponent<InventoryController>();
        menu->creatureManager = manager;
        menu->playerTransform = &rig.body->transform();
        menu->directionalLight = light;
        menu->screenSpaceCanvas = hud;
        menu->worldSpaceCanvas = worldCanvas;
        menu->playerControls = controls;

        GameObject* root = s.CreateObject("Egg");
        egg = root->AddComponent<EggController>();
        menu->eggController = egg;
        egg->inventoryController = menu;
        egg->creatureManager = manager;
        egg->directionalLight = light;
        egg->screenSpaceCanvas = hud;
        egg->worldSpaceCanvas = worldCanvas;
        egg->playerControls = controls;
        eggCanvas = s.CreateObject("EggCanvas");
        egg->eggCanvas = eggCanvas;
        egg->eggHolder = s.CreateObject("EggHolder");
        egg->eggHolder->transform().SetPosition(Vector3(0, 300, 0));
        GameObject* model = creature_art::BuildEgg(s, s.CreateObject("Stage"));
        egg->eggAnimator = creature_art::ModelAnimator(*model);
        egg->eggShadow = s.CreateObject("Shadow", eggCanvas);
        egg->title = s.CreateObject("Title", eggCanvas)->AddComponent<ui::Text>();
        egg->title->text = "点击孵化!";
        egg->hatchPonyButton = s.CreateObject("Hatch", eggCanvas);
        egg->ponyTitle = egg->title->gameObject()->AddComponent<ui::RectTransform>();
        egg->ponyTitle->anchoredPosition = Vector2(-110, -70);
        egg->eggButton = s.CreateObject("EggButton", eggCanvas)->AddComponent<ui::Button>();
        egg->unlockMoreButton = s.CreateObject("UnlockMore", eggCanvas);
        egg->continueText = s.CreateObject("ContinueText", eggCanvas);
        egg->continueButton = s.CreateObject("ContinueButton", eggCanvas);
        egg->darkPanel = s.CreateObject("Dark", eggCanvas);
        for (GameObject* hidden :
             {egg->unlockMoreButton, egg->continueText, egg->continueButton, egg->darkPanel, eggCanvas})
            hidden->SetActive(false);
        driver = s.CreateObject("EggDriver")->AddComponent<EggDriver>();
        driver->egg = egg;
        Frames(1);
    }

    // What an egg video completed from the block menu does.
    void Show() {
        menu->VideoWatched(GameConstants::EggVideoId, false, false);
        Frames(1);
    }
    GameObject* Hatchling() const { return egg->creatureObject.Get(); }
    // Frames until the hatchling has been set to full size (and one frame of the grown state).
    void GrowUp() {
        for (int i = 0; i < 1000 && Hatchling() && Hatchling()->transform().localScale.x < 4; ++i)
            Frames(1);
        Frames(1);
    }
    bool IsOpen() const { return eggCanvas->activeSelf(); }
    bool GameLayersShown() const {
        return light->activeSelf() && hud->activeSelf() && worldCanvas->activeSelf() && controls->activeSelf();
    }
    int EggState() const { return egg->eggAnimator->GetInteger("State"); }
    std::string Title() const { return egg->title->text; }
    MoxAIController* WorldCreatureOf(CreatureType type) const {
        for (const Handle<MoxAIController>& h : manager->ActiveAIControllers)
            if (MoxAIController* c = h.Get(); c && c->creature && c->creature->Type == type)
                return c;
        return nullptr;
    }
};

std::vector<CreatureType> Kinds(int from, int to) {
    std::vector<CreatureType> out;
    for (int i = from; i <= to; ++i)
        out.push_back(static_cast<CreatureType>(i));
    return out;
}

TEST(EggController, OffersTheKindsTheStoreHoldsLockedInValueOrder) {
    using T = CreatureType;
    struct Case {
        const char* name;
        std::vector<T> unlockedBefore;
        std::vector<T> offered;
    };
    std::vector<T> allButTwo = Kinds(3, 20);
    std::erase(allButTwo, T::GreenDragon);
    std::erase(allButTwo, T::YellowDragon);
    const Case cases[] = {
        {"fresh installation: all but the first three", {}, Kinds(3, 20)},
        {"some hatched before", allButTwo, {T::GreenDragon, T::YellowDragon}},
        {"every kind out", Kinds(3, 20), {}},
    };
    for (const Case& c : cases) {
        EggFixture f(c.unlockedBefore);
        EXPECT_EQ(f.egg->availableCreatureTypes, c.offered) << c.name;
        // with nothing left the hatch button is gone and the title centred, its height kept
        const bool none = c.offered.empty();
        EXPECT_EQ(f.egg->hatchPonyButton->activeSelf(), !none) << c.name;
        EXPECT_EQ(f.egg->ponyTitle->anchoredPosition, none ? Vector2(0, -70) : Vector2(-110, -70)) << c.name;
    }
}

TEST(EggController, EveryHatchTakesALockedKindRecordsItAtOnceAndSummonsIt) {
    EggFixture f({CreatureType::BlueDragon, CreatureType::RainbowDragon});
    const std::vector<CreatureType> offered = f.egg->availableCreatureTypes;
    ASSERT_EQ(offered.size(), 16u);
    std::set<CreatureType> hatched;
    for (std::size_t n = 0; n < offered.size(); ++n) {
        f.Show();
        ASSERT_TRUE(f.IsOpen());
        EXPECT_EQ(f.Title(), "点击孵化!");
        EXPECT_EQ(f.EggState(), 2);
        EXPECT_TRUE(f.egg->eggShadow->activeSelf());
        f.egg->OnButtonClick();
        GameObject* copy = f.Hatchling();
        ASSERT_NE(copy, nullptr);
        const CreatureType kind = copy->GetComponent<MoxAIController>()->creature->Type;
        // a kind the player lacked, never one twice, and in the store before the next frame
        EXPECT_TRUE(std::find(offered.begin(), offered.end(), kind) != offered.end()) << EnumName(kind);
        EXPECT_TRUE(hatched.insert(kind).second) << EnumName(kind);
        EXPECT_TRUE(Serialization::GetCreatureUnlocked(kind)) << EnumName(kind);
        EXPECT_TRUE(std::find(f.egg->availableCreatureTypes.begin(), f.egg->availableCreatureTypes.end(), kind) ==
                    f.egg->availableCreatureTypes.end());
        // the egg opened; the title and the kind summoned in the world carry the template's name
        EXPECT_EQ(f.EggState(), 1);
        EXPECT_FALSE(f.egg->eggShadow->activeSelf());
        EXPECT_EQ(f.Title(), TemplateName(kind) + "!");
        MoxAIController* summoned = f.WorldCreatureOf(kind);
        ASSERT_NE(summoned, nullptr) << EnumName(kind);
        EXPECT_EQ(summoned->creature->CreatureName, TemplateName(kind));
        // the hatchling's pose is one of the three hatch poses
        const int pose = copy->GetComponentInChildren<anim::Animator>(true)->GetInteger("DragoInt");
        EXPECT_TRUE(pose >= -3 && pose <= -1) << pose;
        // the hatch button stays until the last kind is out, then the title is centred
        const bool last = n + 1 == offered.size();
        EXPECT_EQ(f.egg->hatchPonyButton->activeSelf(), !last);
        EXPECT_EQ(f.egg->ponyTitle->anchoredPosition.x, last ? 0.0f : -110.0f);
        EXPECT_EQ(f.egg->ponyTitle->anchoredPosition.y, -70.0f);
        f.GrowUp();
        f.egg->OnButtonClick();
        EXPECT_FALSE(f.IsOpen());
    }
    // with every kind out, the first tap closes the screen at once and hatches nothing
    f.Show();
    f.egg->OnButtonClick();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.GameLayersShown());
    EXPECT_EQ(f.Hatchling(), nullptr);
}

TEST(EggController, ATapWhileTheDragonGrowsDoesNothingAndAtFullSizeCloses) {
    EggFixture f;
    f.Show();
    EXPECT_FALSE(f.GameLayersShown());
    f.egg->OnButtonClick();
    GameObject* copy = f.Hatchling();
    ASSERT_NE(copy, nullptr);
    const Handle<GameObject> copyHandle = copy->handle();
    const std::size_t left = f.egg->availableCreatureTypes.size();
    f.Seconds(1);
    const float midway = copy->transform().localScale.x;
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 4.0f);
    f.egg->OnButtonClick();
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Hatchling(), copy);
    EXPECT_EQ(f.egg->availableCreatureTypes.size(), left);
    // 1.5 a second from 1: full size two seconds after the hatch, then exactly 4
    f.Seconds(1.04f);
    EXPECT_EQ(copy->transform().localScale, Vector3(4, 4, 4));
    f.egg->OnButtonClick();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.GameLayersShown());
    EXPECT_EQ(f.Hatchling(), nullptr);
    EXPECT_EQ(f.Title(), "点击孵化!");
    EXPECT_EQ(f.EggState(), 2);
    EXPECT_TRUE(f.egg->eggShadow->activeSelf());
    f.Frames(1);
    EXPECT_FALSE(copyHandle);
}

TEST(EggController, TheHatchlingIsShownNotLetLooseInTheWorld) {
    EggFixture f;
    f.driver->creatures = f.manager;
    f.Show();
    f.egg->OnButtonClick();
    GameObject* copy = f.Hatchling();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &f.egg->eggHolder->transform());
    const Vector3 place = copy->transform().position();
    f.Seconds(1.5f);
    // neither walked nor fell while the creatures were stepped and the physics ran
    EXPECT_EQ(copy->transform().localPosition, Vector3(0, 0.5f, -1.42f));
    EXPECT_EQ(copy->transform().position(), place);
    EXPECT_FALSE(copy->GetComponent<MoxAIController>()->isActiveAndEnabled());
    for (Collider* c : copy->GetComponentsInChildren<Collider>(true))
        EXPECT_FALSE(c->isActiveAndEnabled());
    for (const Handle<MoxAIController>& h : f.manager->ActiveAIControllers)
        EXPECT_NE(h.Get(), copy->GetComponent<MoxAIController>());
}

TEST(EggController, AGrownDragonOffersTheWaysOnAsTheEggWasAskedFor) {
    struct Case {
        bool fromHatchScreen;
        bool unlockMore, continueText, continueButton;  // two seconds after full size
    };
    const Case cases[] = {{false, true, true, false}, {true, false, false, true}};
    for (const Case& c : cases) {
        EggFixture f;
        f.egg->StartHatching(c.fromHatchScreen);
        f.egg->OnButtonClick();
        f.GrowUp();
        // the text back to the game waits two seconds after the unlock-more button
        EXPECT_EQ(f.egg->unlockMoreButton->activeSelf(), c.unlockMore);
        EXPECT_FALSE(f.egg->continueText->activeSelf());
        EXPECT_EQ(f.egg->continueButton->activeSelf(), c.continueButton);
        f.Seconds(1.9f);
        EXPECT_FALSE(f.egg->continueText->activeSelf());
        f.Seconds(0.2f);
        EXPECT_EQ(f.egg->unlockMoreButton->activeSelf(), c.unlockMore);
        EXPECT_EQ(f.egg->continueText->activeSelf(), c.continueText);
        EXPECT_EQ(f.egg->continueButton->activeSelf(), c.continueButton);
        f.egg->Hide();
        EXPECT_FALSE(f.IsOpen());
        for (GameObject* way : {f.egg->unlockMoreButton, f.egg->continueText, f.egg->continueButton})
            EXPECT_FALSE(way->activeSelf());
    }
}

TEST(EggController, UnlockMoreWaitsFiveSecondsForTheVideo) {
    struct Case {
        const char* name;
        bool videoCompletes;
    };
    for (const Case& c : {Case{"no video", false}, Case{"video watched", true}}) {
        EggFixture f;
        f.host->completeVideos = c.videoCompletes;
        f.Show();
        f.egg->OnButtonClick();
        const CreatureType first = f.Hatchling()->GetComponent<MoxAIController>()->creature->Type;
        f.GrowUp();
        f.egg->WatchVideo();
        EXPECT_EQ(f.host->CountCalls("DragonVideo"), 1) << c.name;
        EXPECT_EQ(f.Hatchling(), nullptr) << c.name;
        f.Seconds(4.8f);
        EXPECT_TRUE(f.IsOpen()) << c.name;
        EXPECT_EQ(f.egg->darkPanel->activeSelf(), !c.videoCompletes) << c.name;
        f.Seconds(0.4f);
        EXPECT_EQ(f.IsOpen(), c.videoCompletes) << c.name;
        EXPECT_FALSE(f.egg->darkPanel->activeSelf()) << c.name;
        EXPECT_EQ(f.GameLayersShown(), !c.videoCompletes) << c.name;
        if (!c.videoCompletes)
            continue;
        // a fresh egg, asked for from the egg screen: it hatches another kind and leads back
        EXPECT_EQ(f.Title(), "点击孵化!");
        EXPECT_EQ(f.EggState(), 2);
        f.egg->OnButtonClick();
        ASSERT_NE(f.Hatchling(), nullptr);
        EXPECT_NE(f.Hatchling()->GetComponent<MoxAIController>()->creature->Type, first);
        f.GrowUp();
        EXPECT_TRUE(f.egg->continueButton->activeSelf());
        EXPECT_FALSE(f.egg->unlockMoreButton->activeSelf());
    }
}

TEST(EggController, HatchingAGivenKindTakesItOnceAndKeepsTheHatchButton) {
    EggFixture f(Kinds(3, 19));
    ASSERT_EQ(f.egg->availableCreatureTypes, std::vector<CreatureType>{CreatureType::YellowDragon});
    f.Show();
    f.egg->SetActive(false);
    f.egg->SpawnCreature(CreatureType::YellowDragon);
    ASSERT_NE(f.Hatchling(), nullptr);
    EXPECT_EQ(f.Hatchling()->GetComponent<MoxAIController>()->creature->Type, CreatureType::YellowDragon);
    EXPECT_TRUE(f.egg->availableCreatureTypes.empty());
    EXPECT_TRUE(Serialization::GetCreatureUnlocked(CreatureType::YellowDragon));
    EXPECT_TRUE(f.egg->hatchPonyButton->activeSelf());
    // one hatch a screen
    GameObject* copy = f.Hatchling();
    f.egg->SpawnCreature(CreatureType::WhiteDragon);
    EXPECT_EQ(f.Hatchling(), copy);
}

}  // namespace
}  // namespace ew
