// The egg screen's states: whole egg, hatching into a kind the player lacks, the hatchling
// growing on the screen, and the ways out (back to the game, or another egg video).
//
// Decisions of this implementation:
// - the hatchling on the screen is a copy of its kind's world template; its creature controller
//   and its colliders are switched off at once (before they ever start), so it neither walks,
//   nor falls, nor is met by the view ray, and the creature manager never steps it (it is not in
//   the manager's list);
// - the text that leads back to the game is scheduled once, when the hatchling reaches full
//   size, rather than by a new wait each frame it stays grown: it shows at the same moment
//   without piling up a routine per frame;
// - the title's name goes through the interface texts, so an English player reads the kind's
//   English name.
#include "inventory/EggController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/CreatureNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "shell/audio/GameAudioController.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew {
namespace {

constexpr const char* kTapToHatch = "点击孵化!";
const Vector3 kFullSize{4, 4, 4};
const Vector3 kHatchlingPlace{0, 0.5f, -1.42f};
const Vector3 kHatchlingTurn{0, 222, 0};
constexpr float kContinueDelay = 2;
constexpr float kVideoWait = 5;

void Show(GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// What would make the copy act as a creature of the world: its controller (walking, turning,
// answering the player) and its colliders (falling, blocking, being targeted).
void MakeDisplayOnly(GameObject& copy) {
    for (MoxAIController* controller : copy.GetComponentsInChildren<MoxAIController>(true))
        controller->SetEnabled(false);
    for (Collider* collider : copy.GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(false);
}

std::string RecordName(GameObject& copy, Creature::CreatureType kind) {
    if (auto* controller = copy.GetComponent<MoxAIController>())
        if (controller->creature && !controller->creature->CreatureName.empty())
            return controller->creature->CreatureName;
    return CreatureDisplayName(kind);
}

}  // namespace

void EggController::Start() {
    texts::Register({{kTapToHatch, "Tap to hatch!"}});
    texts::Register(CreatureNameTexts());
    availableCreatureTypes.clear();
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        const auto kind = static_cast<CreatureType>(i);
        if (!Serialization::GetCreatureUnlocked(kind))
            availableCreatureTypes.push_back(kind);
    }
    if (availableCreatureTypes.empty())
        NoCreatures();
}

void EggController::StartHatching(bool fromEggCanvas) {
    Show(eggCanvas, true);
    Show(darkPanel, false);
    fromHatchScreen = fromEggCanvas;
}

void EggController::OnButtonClick() {
    if (firstClick) {
        firstClick = false;
        SetActive(false);
        SpawnCreature();
        return;
    }
    GameObject* copy = creatureObject.Get();
    if (copy && copy->transform().localScale == kFullSize) {
        firstVideo = true;
        Reset();
        ReturnToMenu();
    }
}

void EggController::SpawnCreature() {
    if (canSpawn && !availableCreatureTypes.empty()) {
        shell::GameAudioController::PlayHatchEgg();
        const int index = Random::Range(0, static_cast<int>(availableCreatureTypes.size()));
        const CreatureType kind = availableCreatureTypes[static_cast<std::size_t>(index)];
        availableCreatureTypes.erase(availableCreatureTypes.begin() + index);
        Hatch(kind);
        if (availableCreatureTypes.empty())
            NoCreatures();
    } else if (availableCreatureTypes.empty() && !startedHide) {
        Reset();
        ReturnToMenu();
    }
}

void EggController::SpawnCreature(CreatureType creatureType) {
    if (!canSpawn)
        return;
    shell::GameAudioController::PlayHatchEgg();
    std::erase(availableCreatureTypes, creatureType);
    Hatch(creatureType);
}

void EggController::Hatch(CreatureType kind) {
    const Creature record(kind);
    GameObject* copy = creatureManager ? creatureManager->CreateCreature(Vector3(0), record) : nullptr;
    // drawn whether or not a copy was made, so the game's sequence of draws does not depend on it
    const int pose = -Random::Range(1, 4);
    std::string name = CreatureDisplayName(kind);
    if (copy) {
        MakeDisplayOnly(*copy);
        Transform& t = copy->transform();
        t.SetParent(eggHolder ? &eggHolder->transform() : nullptr, false);
        t.localPosition = kHatchlingPlace;
        t.localRotation = math::Euler(kHatchlingTurn);
        creatureObject = copy->handle();
        // set before the model's first step: a hatchling starts in its hatch pose
        if (auto* animator = copy->GetComponentInChildren<anim::Animator>(true))
            animator->SetInteger("DragoInt", pose);
        name = RecordName(*copy, kind);
    }
    continueScheduled_ = false;
    canSpawn = false;
    if (title)
        SetLocalizedText(title, [name] { return texts::Tr(name) + "!"; });
    // recorded before anything else can ask for a kind to hatch
    Serialization::SetCreatureUnlocked(kind, true);
    if (inventoryController)
        inventoryController->SetCreatureButton(kind, true);
}

void EggController::Spawner(CreatureType creatureType) {
    if (creatureType != CreatureType::VivevDragon || !eggButton)
        return;
    Handle<EggController> self = handle<EggController>();
    eggButton->onClick.AddListener([self] {
        if (EggController* egg = self.Get())
            egg->SpawnCreature();
    });
}

void EggController::OnUpdate(float deltaTime) {
    GameObject* copy = creatureObject.Get();
    if (!copy)
        return;
    Transform& t = copy->transform();
    if (t.localScale.x < kFullSize.x) {
        t.localScale += Vector3(1, 1, 1) * deltaTime * timeToMaxScalePony;
        return;
    }
    t.localScale = kFullSize;
    if (fromHatchScreen) {
        Show(continueButton, true);
        return;
    }
    Show(unlockMoreButton, true);
    if (!continueScheduled_) {
        continueScheduled_ = true;
        StartRoutine(ShowContinue());
    }
}

Routine EggController::ShowContinue() {
    co_await Seconds{kContinueDelay};
    Show(continueText, true);
}

void EggController::WatchVideo() {
    firstVideo = false;
    secondCreature = true;
    if (inventoryController) {
        inventoryController->videoFromHatchScreen = true;
        inventoryController->WatchCreatureEggVideo();
    }
    Reset();
    StartRoutine(WaitToCloseEggScreen());
}

Routine EggController::WaitToCloseEggScreen() {
    Show(darkPanel, true);
    co_await Seconds{kVideoWait};
    Show(darkPanel, false);
    Reset();
    ReturnToMenu();
}

void EggController::Hide() {
    Reset();
    ReturnToMenu();
}

void EggController::Reset() {
    StopAllRoutines();
    continueScheduled_ = false;
    SetActive(true);
    canSpawn = true;
    startedHide = false;
    firstClick = true;
    if (GameObject* copy = creatureObject.Get())
        scene().Destroy(copy);
    creatureObject.Reset();
    if (title)
        SetLocalizedText(title, kTapToHatch);
    Show(unlockMoreButton, false);
    Show(continueText, false);
    Show(continueButton, false);
    secondCreature = false;
}

void EggController::ReturnToMenu() {
    for (GameObject* layer : {directionalLight, worldSpaceCanvas, screenSpaceCanvas, playerControls})
        Show(layer, true);
    Show(unlockMoreButton, false);
    Show(eggCanvas, false);
}

void EggController::SetActive(bool active) {
    if (eggAnimator)
        eggAnimator->SetInteger("State", active ? 2 : 1);
    Show(eggShadow, active);
}

void EggController::NoCreatures() {
    Show(hatchPonyButton, false);
    if (ponyTitle)
        ponyTitle->anchoredPosition.x = 0;
}

}  // namespace ew
