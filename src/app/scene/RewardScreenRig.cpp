// The reward screen's objects and the free-gift button, on the 1280 x 720 canvas.
//
// The block row is 200 units a block wide (the controller sets its width and left inset by the
// number of blocks); its cells are 120 units with 80 between them, so the blocks sit at one pitch
// whatever their number, and at the end of the showing (half as big again) they do not touch. The banner bounces gently
// (a large banner doubling in size would leave the screen); the blocks and the button for more blocks keep the effect's
// own tuning until the controller changes it.
#include "app/scene/RewardScreenRig.h"

#include <string>

#include "creatures/art/CreatureIcons.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "inventory/InventoryController.h"
#include "inventory/PopupVideo.h"
#include "inventory/VideoWatchReward.h"
#include "shell/effects/Effects.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {
namespace {

using namespace uib;

constexpr const char* kBanner = "恭喜!";
constexpr const char* kMoreBlocks = "观看视频解锁更多方块";
constexpr const char* kTapToContinue = "点击继续";
constexpr const char* kContinue = "继续";
constexpr const char* kWaiting = "等待视频中...";

const Vector4 kBackground{0.09f, 0.10f, 0.19f, 0.97f};
const Vector4 kClear{0, 0, 0, 0};
const Vector4 kCellColour{1, 1, 1, 0.08f};
const Vector4 kGift{0.95f, 0.55f, 0.20f, 0.95f};
const Vector2 kCell{120, 120};

void RegisterRewardTexts() {
    texts::Register({{kBanner, "Congratulations!"},
                     {kMoreBlocks, "Watch a video for more blocks"},
                     {kTapToContinue, "Tap to continue"},
                     {kContinue, "Continue"},
                     {kWaiting, "Waiting for the video..."},
                     {"获得新的 \n龙!", "Get a new \ndragon!"},
                     {"获取免费 \n方块!", "Free \nblocks!"},
                     {"获得新的 \n方块!", "Get new \nblocks!"}});
}

// A block of the reward screen: its picture on a faint cell, an empty caption. A press on it is a
// tap on the screen.
GameObject* RewardBlockButton(Scene& s, const Handle<VideoWatchReward>& screen) {
    GameObject* go = ui::CreateUiObject(s, "Reward Block Button", nullptr);
    go->GetComponent<ui::RectTransform>()->sizeDelta = kCell;
    Fill(go, kCellColour, ui::style().rounding);
    auto* button = go->AddComponent<ui::Button>();
    button->onClick.AddListener([screen] {
        if (VideoWatchReward* r = screen.Get())
            r->CloseRewardScreen();
    });
    GameObject* picture = Stretched(s, "Picture", go);
    picture->GetComponent<ui::RectTransform>()->sizeDelta = Vector2(-12, -12);
    picture->AddComponent<ui::RawImage>()->raycastTarget = false;
    Label(Stretched(s, "Text", go), "", 16)->raycastTarget = false;
    go->AddComponent<ScaleBounce>();
    return go;
}

ui::Button* TextButton(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
                       Vector2 size, Vector2 position) {
    GameObject* go = Box(s, name, parent, anchor, size, position);
    Fill(go, kClear);
    auto* button = go->AddComponent<ui::Button>();
    Label(Stretched(s, "Label", go), text, 26, ui::TextAnchor::MiddleCenter, kBody);
    return button;
}

}  // namespace

RewardScreen BuildRewardScreen(Scene& s, GameObject* canvas, InventoryController* inventoryController,
                               Camera* renderCamera) {
    RegisterRewardTexts();
    if (!canvas) {
        ui::Canvas* own = ui::CreateCanvas(s, "Reward Canvas");
        own->sortingOrder = 50;  // over the game's interface, under the message box
        canvas = own->gameObject();
    }
    RewardScreen out;
    GameObject* panel = Stretched(s, "RewardScreen", canvas);
    Fill(panel, kBackground);
    out.panel = panel;

    // first child: every other element lies over it
    GameObject* tapGo = Stretched(s, "TapArea", panel);
    Fill(tapGo, kClear);
    out.tapArea = tapGo->AddComponent<ui::Button>();

    GameObject* bannerGo = Box(s, "Congratulations", panel, {0.5f, 1}, {720, 120}, {0, -130});
    Label(bannerGo, kBanner, 72, ui::TextAnchor::MiddleCenter, kHeading);
    out.banner = bannerGo->AddComponent<ScaleBounce>();
    out.banner->largeScale = Vector3(1.25f);
    out.banner->smallScale = Vector3(0.92f);
    out.banner->bounceTime = 0.4f;  // one whole bounce in the banner's second

    GameObject* holder = Box(s, "BlockHolder", panel, {0.5f, 0.5f}, {200, 170}, {0, 30});
    auto* grid = holder->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = kCell;
    grid->spacing = Vector2(80, 0);
    grid->constraint = ui::GridConstraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->childAlignment = ui::TextAnchor::MiddleLeft;
    out.blockHolder = holder;

    GameObject* countGo = Box(s, "BlockText", panel, {0.5f, 0.5f}, {640, 60}, {0, -100});
    Label(countGo, "", 40, ui::TextAnchor::MiddleCenter, kBody);
    out.blockText = countGo->AddComponent<ScaleBounce>();

    out.unlockMoreButton =
        MakeButton(s, panel, "UnlockMoreBlocksButton", kMoreBlocks, ui::style().accent, {0.5f, 0}, {480, 80}, {0, 130});
    auto* moreEffect = out.unlockMoreButton->gameObject()->AddComponent<ScaleBounce>();
    out.continueText = TextButton(s, panel, "ContinueText", kTapToContinue, {0.5f, 0}, {420, 50}, {0, 56});
    out.continueButton = MakeButton(s, panel, "ContinueButton", kContinue, kSecondary, {0.5f, 0}, {280, 76}, {0, 44});

    // last child: over everything while it shows
    GameObject* dark = Stretched(s, "DarkPanel", panel);
    Fill(dark, {0, 0, 0, 0.88f});
    Label(Stretched(s, "Label", dark), kWaiting, 32);
    out.darkPanel = dark;

    auto* reward = panel->AddComponent<VideoWatchReward>();
    out.controller = reward;
    reward->rewardScreen = panel;
    reward->inventoryController = inventoryController;
    reward->blockHolder = holder;
    reward->renderCamera =
        renderCamera ? renderCamera : (inventoryController ? inventoryController->renderCam : nullptr);
    reward->unlockMoreBlocksButton = moreEffect;
    reward->congratulations = out.banner;
    reward->blockText = out.blockText;
    reward->continueText = out.continueText->gameObject();
    reward->continueButton = out.continueButton->gameObject();
    reward->darkPanel = dark;
    if (inventoryController)
        inventoryController->videoWatchReward = reward;

    // the screen's buttons and the blocks' reach the controller through a handle: a press while
    // the scene closes finds none
    Handle<VideoWatchReward> self = reward->handle<VideoWatchReward>();
    s.RegisterTemplate(kRewardBlockButtonTemplate, [self](Scene& sc) { return RewardBlockButton(sc, self); });
    reward->blockButtonTemplate = s.LoadTemplate(kRewardBlockButtonTemplate);
    auto bind = [self](ui::Button* button, void (VideoWatchReward::*operation)()) {
        button->onClick.AddListener([self, operation] {
            if (VideoWatchReward* r = self.Get())
                (r->*operation)();
        });
    };
    bind(out.tapArea, &VideoWatchReward::CloseRewardScreen);
    bind(out.unlockMoreButton, &VideoWatchReward::UnlockMoreBlocks);
    bind(out.continueText, &VideoWatchReward::CloseRewardScreen);
    bind(out.continueButton, &VideoWatchReward::CloseRewardScreen);

    for (GameObject* hidden : {out.banner->gameObject(), countGo, out.unlockMoreButton->gameObject(),
                               reward->continueText, reward->continueButton, dark, panel})
        hidden->SetActive(false);
    return out;
}

PopupVideoButton BuildPopupVideo(Scene& s, GameObject* hud, InventoryController* inventoryController,
                                 EggController* eggController, GameManager* gameManager) {
    RegisterRewardTexts();
    PopupVideoButton out;
    GameObject* go = Box(s, "PopupVideo", hud, {1, 0.5f}, {150, 150}, {-100, 150});
    Fill(go, kGift, 20);
    out.button = go->AddComponent<ui::Button>();

    GameObject* pictureGo = Box(s, "Picture", go, {0.5f, 1}, {64, 64}, {0, -14});
    out.picture = pictureGo->AddComponent<ui::RawImage>();
    out.picture->texture = creature_art::CreatureIcon("VideoBadge");
    out.picture->raycastTarget = false;

    GameObject* labelGo = Box(s, "Text", go, {0.5f, 0}, {144, 62}, {0, 8});
    out.label = Label(labelGo, "", 22, ui::TextAnchor::MiddleCenter, kBody);
    out.label->lineSpacing = 0.95f;

    auto* popup = go->AddComponent<PopupVideo>();
    out.popup = popup;
    popup->inventoryController = inventoryController;
    popup->button = go;
    popup->textBox = out.label;
    popup->eggController = eggController;
    popup->gameManager = gameManager;

    Handle<PopupVideo> self = popup->handle<PopupVideo>();
    out.button->onClick.AddListener([self] {
        if (PopupVideo* p = self.Get())
            p->PlayVideo();
    });
    return out;
}

}  // namespace ew::app
