// The reward screen's showing: the banner, the unlocked blocks one by one, then the way back or
// the one offer of another video for more blocks.
//
// Decisions of this implementation:
// - whether a showing offers more blocks is decided by the showing itself: one that follows a
//   video asked for from this screen never offers, even when the screen was closed (and shown
//   again) while that video played, so the offer is made at most once in a row;
// - a tap during the animation stops the animation only; the dimming after a request for more
//   blocks keeps its 2 s, so the dark panel never stays over the screen;
// - the start step does not undo a showing that began before the screen's first frame (the
//   menu shows it and fills it in the same call that makes it active);
// - when the offer lapses (its button settled after its last nudge) the button goes: shown, it
//   would do nothing when pressed.
#include "inventory/VideoWatchReward.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "blocks/BlockObj.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/InventoryController.h"
#include "shell/audio/GameAudioController.h"
#include "shell/effects/Effects.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew {
namespace {

constexpr const char* kBlocksUnlocked = " 方块解锁";
// the grid's left inset for 1 to 4 blocks (a video unlocks at most four)
constexpr std::array<float, 4> kInsetByCount = {0, 10, 40, 50};
constexpr float kWidthPerBlock = 200;
constexpr float kBlockScaleAtEnd = 1.5f;
const Vector3 kOfferBounce{1.1f, 1.1f, 1.1f};
constexpr float kSettleLimit = 2;
constexpr float kDimTime = 2;

void Show(GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void Show(ScaleBounce* effect, bool shown) {
    if (effect)
        effect->gameObject()->SetActive(shown);
}

bool Showing(const GameObject* object) {
    return object && object->activeSelf();
}

// Shown at `scale` with its bounce stopped: how the end of the animation looks.
void Settle(ScaleBounce* effect, float scale) {
    if (!effect)
        return;
    effect->StopBounce();
    effect->gameObject()->SetActive(true);
    effect->transform().localScale = Vector3(scale);
}

ScaleBounce* EffectOf(GameObject* button) {
    return button ? button->GetComponent<ScaleBounce>() : nullptr;
}

void DestroyChildren(GameObject* holder) {
    if (!holder)
        return;
    const std::vector<Transform*> children = holder->transform().children();
    for (Transform* child : children) {
        // hidden at once: the deferred destroy would otherwise let them draw for one more frame
        child->gameObject()->SetActive(false);
        holder->scene().Destroy(child->gameObject());
    }
}

}  // namespace

void VideoWatchReward::Start() {
    texts::Register({{kBlocksUnlocked, " blocks unlocked"}});
    if (showingStarted_)
        return;
    firstClick = true;
    unlockButtonEnabled = true;
    secondVideo = false;
}

void VideoWatchReward::OnEnable() {
    StopAllRoutines();
    bounceRoutine_ = 0;
    firstClick = true;
    if (!videoFromRewardScreen)
        unlockButtonEnabled = true;
    secondVideo = false;
}

void VideoWatchReward::ShowLayers(bool shown) {
    for (GameObject* layer : {directionalLight, worldSpaceCanvas, screenSpaceCanvas, playerControls})
        Show(layer, shown);
}

void VideoWatchReward::ShowRewardScreen(const std::vector<BlockObj*>& blocks, bool fromRewardScreen) {
    texts::Register({{kBlocksUnlocked, " blocks unlocked"}});
    // the menu makes the screen active first; a caller that did not still gets a running showing
    if (GameObject* own = gameObject(); own && !own->activeSelf())
        own->SetActive(true);
    showingStarted_ = true;
    videoFromRewardScreen = fromRewardScreen;
    unlockButtonEnabled = !fromRewardScreen;

    DestroyChildren(blockHolder);
    blockObjs.clear();
    for (BlockObj* entry : blocks)
        if (entry)
            blockObjs.push_back(entry);
    // more than four cannot come from one video; the grid is laid out for four at most
    if (blockObjs.size() > kInsetByCount.size())
        blockObjs.resize(kInsetByCount.size());
    blockButtons.assign(blockObjs.size(), nullptr);

    Show(rewardScreen, true);
    ShowLayers(false);
    shell::GameAudioController::PauseMusic();
    Show(darkPanel, false);
    Show(blockText, false);
    Show(unlockMoreBlocksButton, false);
    Show(continueButton, false);
    Show(continueText, false);

    Scene& s = scene();
    // the picture camera draws only while pictures are made (the menu keeps it off otherwise)
    GameObject* cameraObject = renderCamera ? renderCamera->gameObject() : nullptr;
    const bool cameraWasOn = cameraObject && cameraObject->activeSelf();
    if (cameraObject)
        cameraObject->SetActive(true);
    for (std::size_t i = 0; i < blockObjs.size(); ++i) {
        if (!blockButtonTemplate || !blockHolder)
            break;
        GameObject* button = s.Instantiate(blockButtonTemplate, Vector3(0), math::Identity(), blockHolder);
        if (const char* kind = EnumName(blockObjs[i]->type))
            button->name = std::string("Reward ") + kind;
        if (auto* label = button->GetComponentInChildren<ui::Text>(true))
            label->text.clear();
        if (auto* picture = button->GetComponentInChildren<ui::RawImage>(true)) {
            blockObjs[i]->CreateMenuIcon(renderCamera, picture);
            picture->raycastTarget = false;
            if (auto* widget = button->GetComponentInChildren<ui::Button>(true))
                widget->SetTargetGraphic(picture);
        }
        if (!button->GetComponent<ScaleBounce>())
            button->AddComponent<ScaleBounce>();
        button->SetActive(false);
        blockButtons[i] = button;
    }
    if (cameraObject)
        cameraObject->SetActive(cameraWasOn);

    const int count = static_cast<int>(blockObjs.size());
    if (blockHolder && count > 0) {
        if (auto* grid = blockHolder->GetComponent<ui::GridLayoutGroup>())
            grid->padding.left = kInsetByCount[static_cast<std::size_t>(count - 1)];
        if (auto* rect = blockHolder->GetComponent<ui::RectTransform>())
            rect->SetSizeWithCurrentAnchors(0, kWidthPerBlock * static_cast<float>(count));
    }
    if (blockText) {
        if (auto* label = blockText->gameObject()->GetComponentInChildren<ui::Text>(true))
            SetLocalizedText(label, [count] { return std::to_string(count) + texts::Tr(kBlocksUnlocked); });
    }

    if (bounceRoutine_)
        StopRoutine(bounceRoutine_);
    bounceRoutine_ = StartRoutine(Bounce());
}

Routine VideoWatchReward::Bounce() {
    // the banner
    Show(congratulations, true);
    co_await NextFrame{};
    if (congratulations)
        congratulations->StartBounce();
    co_await Seconds{1};
    co_await NextFrame{};
    if (congratulations)
        congratulations->StopBounce();
    Show(blockText, true);

    // the blocks, one at a time, each bouncing until the next appears
    for (std::size_t i = 0; i < blockButtons.size(); ++i) {
        co_await Seconds{0.5f};
        Show(blockButtons[i], true);
        co_await NextFrame{};
        if (i > 0) {
            if (ScaleBounce* previous = EffectOf(blockButtons[i - 1]))
                previous->StopBounce();
        }
        if (ScaleBounce* effect = EffectOf(blockButtons[i]))
            effect->StartBounce();
    }
    co_await Seconds{0.5f};
    if (!blockButtons.empty()) {
        if (ScaleBounce* last = EffectOf(blockButtons.back()))
            last->StopBounce();
    }
    co_await Seconds{1};

    if (!unlockButtonEnabled) {
        Show(continueButton, true);
        firstClick = false;
        co_return;
    }

    // the offer of more blocks, with a nudge after a while
    Show(unlockMoreBlocksButton, true);
    co_await Seconds{1.5f};
    Show(continueText, true);
    co_await Seconds{4.5f};
    if (unlockMoreBlocksButton) {
        unlockMoreBlocksButton->largeScale = kOfferBounce;
        unlockMoreBlocksButton->StartBounce();
    }
    co_await Seconds{0.5f};
    if (unlockMoreBlocksButton)
        unlockMoreBlocksButton->StopBounce();

    // back to its own size, eased, for 2 s at most
    if (unlockMoreBlocksButton) {
        Transform& t = unlockMoreBlocksButton->transform();
        float waited = 0;
        while (t.localScale.x > 1.01f && waited < kSettleLimit) {
            const float dt = Time::deltaTime();
            if (unlockButtonEnabled)
                t.localScale = t.localScale + (Vector3(1) - t.localScale) * dt;
            waited += dt;
            co_await NextFrame{};
        }
        t.localScale = Vector3(1);
    }
    // the offer has lapsed: its button would now do nothing, so it goes
    unlockButtonEnabled = false;
    if (unlockMoreBlocksButton)
        unlockMoreBlocksButton->gameObject()->SetActive(false);
    firstClick = false;
}

void VideoWatchReward::UnlockMoreBlocks() {
    if (!unlockButtonEnabled)
        return;
    firstClick = false;
    unlockButtonEnabled = false;
    secondVideo = true;
    if (inventoryController && !blockObjs.empty())
        inventoryController->PlayRewardScreenVideo(EnumName(blockObjs.front()->category));
    StartRoutine(DimWhileTheVideoRuns());
}

Routine VideoWatchReward::DimWhileTheVideoRuns() {
    Show(darkPanel, true);
    co_await Seconds{kDimTime};
    Show(darkPanel, false);
}

void VideoWatchReward::CloseRewardScreen() {
    if (Showing(continueText) || Showing(continueButton)) {
        DestroyChildren(blockHolder);
        Reset();
        // gone at the end of the frame: nothing may reach them afterwards
        blockButtons.clear();
        ShowLayers(true);
        shell::GameAudioController::ResumeMusic();
        return;
    }
    ShowFinalState();
}

void VideoWatchReward::ShowFinalState() {
    if (bounceRoutine_)
        StopRoutine(bounceRoutine_);
    bounceRoutine_ = 0;
    Settle(congratulations, 1);
    Show(blockText, true);
    for (GameObject* button : blockButtons) {
        if (!button)
            continue;
        if (ScaleBounce* effect = EffectOf(button))
            effect->StopBounce();
        button->SetActive(true);
        button->transform().localScale = Vector3(kBlockScaleAtEnd);
    }
    if (unlockButtonEnabled) {
        Settle(unlockMoreBlocksButton, 1);
        Show(continueText, true);
    } else {
        Show(continueButton, true);
    }
    firstClick = false;
}

void VideoWatchReward::Reset() {
    if (congratulations) {
        congratulations->transform().localScale = Vector3(1);
        Show(congratulations, false);
    }
    Show(blockText, false);
    for (GameObject* button : blockButtons)
        Show(button, false);
    Show(unlockMoreBlocksButton, false);
    Show(continueButton, false);
    Show(continueText, false);
    Show(rewardScreen, false);
    if (GameObject* own = gameObject())
        own->SetActive(false);
}

}  // namespace ew
