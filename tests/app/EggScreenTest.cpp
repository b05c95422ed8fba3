// The egg screen as the game scene builds it, with the game's own dragon templates: built hidden
// with every part the controller needs, its stage shown only with the screen, and its buttons
// running a hatch from the whole egg to the grown dragon and back, in the player's language.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/scene/CreatureTemplates.h"
#include "app/scene/EggScreenRig.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/CreatureNames.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/EggController.h"
#include "persistence/prefs/Serialization.h"
#include "shell/ui/Texts.h"

namespace ew::app {
namespace {

constexpr float kStep = 0.02f;

class EggStep : public Component {
public:
    EggController* egg = nullptr;
    void Update() override { egg->OnUpdate(Time::deltaTime()); }
};

struct EggScene {
    ScopedPreferenceStore prefs;
    Engine engine;
    CreatureManager* manager = nullptr;
    EggScreen screen;

    EggScene() {
        Scene& s = engine.scene();
        Serialization::SetInt(Serialization::keys::SpawnComplete, 1);
        RegisterCreatureTemplates(s);
        manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
        AssignCreatureTemplates(*manager, s);
        screen = BuildEggScreen(s, nullptr, manager);
        s.CreateObject("EggStep")->AddComponent<EggStep>()->egg = screen.controller;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    void Seconds(float t) { Frames(static_cast<int>(t / kStep + 0.5f)); }
    EggController& egg() const { return *screen.controller; }
    bool Shown(GameObject* go) const { return go->activeInHierarchy(); }
};

TEST(EggScreen, IsBuiltHiddenWithEveryPartInPlace) {
    EggScene g;
    EggController& egg = g.egg();
    const std::pair<const char*, bool> parts[] = {{"eggShadow", egg.eggShadow},
                                                  {"eggAnimator", egg.eggAnimator},
                                                  {"creatureManager", egg.creatureManager},
                                                  {"eggHolder", egg.eggHolder},
                                                  {"title", egg.title},
                                                  {"eggCanvas", egg.eggCanvas},
                                                  {"hatchPonyButton", egg.hatchPonyButton},
                                                  {"ponyTitle", egg.ponyTitle},
                                                  {"eggButton", egg.eggButton},
                                                  {"unlockMoreButton", egg.unlockMoreButton},
                                                  {"continueText", egg.continueText},
                                                  {"continueButton", egg.continueButton},
                                                  {"darkPanel", egg.darkPanel}};
    for (const auto& [name, set] : parts)
        EXPECT_TRUE(set) << name;
    EXPECT_FALSE(g.Shown(g.screen.eggCanvas));
    EXPECT_FALSE(g.Shown(g.screen.stage));  // nothing drawn for a hidden screen
    EXPECT_EQ(egg.availableCreatureTypes.size(), 18u);
    EXPECT_EQ(egg.eggAnimator->GetInteger("State"), 2);
    EXPECT_EQ(g.screen.picture->texture, g.screen.camera->targetTexture);
    EXPECT_NE(g.screen.picture->texture, nullptr);
    // the stage's parts sit on the stage, far from the world below
    EXPECT_TRUE(egg.eggHolder->transform().IsChildOf(&g.screen.stage->transform()));
    EXPECT_TRUE(g.screen.camera->transform().IsChildOf(&g.screen.stage->transform()));
    EXPECT_GT(g.screen.stage->transform().position().y, 1000.0f);
}

TEST(EggScreen, ItsButtonsHatchGrowAndCloseInThePlayersLanguage) {
    EggScene g;
    texts::SetCurrent(texts::Language::English);
    EggController& egg = g.egg();
    egg.Reset();
    EXPECT_EQ(egg.title->text, "Tap to hatch!");
    egg.StartHatching(false);
    g.Frames(1);
    EXPECT_TRUE(g.Shown(g.screen.stage));
    EXPECT_TRUE(g.screen.camera->isActiveAndEnabled());

    g.screen.eggButton->onClick.Invoke();
    GameObject* copy = egg.creatureObject.Get();
    ASSERT_NE(copy, nullptr);
    const Creature::CreatureType kind = copy->GetComponent<MoxAIController>()->creature->Type;
    EXPECT_EQ(egg.title->text, std::string(CreatureEnglishName(kind)) + "!");
    for (Collider* c : copy->GetComponentsInChildren<Collider>(true))
        EXPECT_FALSE(c->isActiveAndEnabled());
    const int pose = copy->GetComponentInChildren<anim::Animator>(true)->GetInteger("DragoInt");
    EXPECT_TRUE(pose >= -3 && pose <= -1) << pose;
    // the hatch button is a second way to tap the egg: while growing it does nothing
    g.Seconds(1);
    g.screen.hatchButton->onClick.Invoke();
    EXPECT_EQ(egg.creatureObject.Get(), copy);
    // grown, it stands on the stage's floor as big as the dragons of the world
    g.Seconds(1.1f);
    EXPECT_EQ(copy->transform().localScale, Vector3(4, 4, 4));
    const Vector3 size = copy->transform().lossyScale();
    EXPECT_NEAR(size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().position().y, g.screen.stage->transform().position().y, 1e-3f);
    EXPECT_TRUE(g.Shown(g.screen.unlockMoreButton->gameObject()));
    g.Seconds(2.1f);
    ASSERT_TRUE(g.Shown(g.screen.continueText->gameObject()));
    g.screen.continueText->onClick.Invoke();
    EXPECT_FALSE(g.Shown(g.screen.eggCanvas));
    EXPECT_FALSE(g.Shown(g.screen.stage));
    EXPECT_EQ(egg.title->text, "Tap to hatch!");

    // another egg: the dark panel covers the screen until the wait for the video ends
    egg.StartHatching(false);
    g.screen.eggButton->onClick.Invoke();
    g.Seconds(2.1f);
    g.screen.unlockMoreButton->onClick.Invoke();
    EXPECT_TRUE(g.Shown(g.screen.darkPanel));
    g.Seconds(5.1f);
    EXPECT_FALSE(g.Shown(g.screen.eggCanvas));
}

}  // namespace
}  // namespace ew::app
