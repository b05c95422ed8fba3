// The egg screen and its stage in the game scene.
//
// The stage lies far above the world (well past any camera's reach from the ground and apart
// from the menu pictures' place), and is shown only while the screen is: its camera then draws
// into the screen's picture every frame, lit by a light of its own, since the game's sun is
// hidden while the screen is open. The hatchling's holder is scaled to a quarter, so the copy of
// a world dragon comes out of the egg at a quarter of its size and is grown at 4 (the
// controller's full size) exactly as big as the dragons in the world.
#include "app/scene/EggScreenRig.h"

#include <memory>

#include "creatures/art/Models.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {
namespace {

using namespace uib;

const Vector3 kStagePlace{0, 2600, 0};
constexpr float kHolderScale = 0.25f;
constexpr float kEggScale = 1.3f;
// the picture on the 1280 x 720 canvas, and the texture the stage is drawn into (same shape)
const Vector2 kPictureSize{800, 600};
constexpr int kTextureWidth = 800;
constexpr int kTextureHeight = 600;
const Vector4 kBackground{0.10f, 0.11f, 0.19f, 1};
const Vector4 kShadow{0, 0, 0, 0.45f};
const Vector4 kClear{0, 0, 0, 0};

// Shows the stage exactly while the screen is shown: a hidden screen costs no drawing.
class EggStageSwitch : public Component {
public:
    Handle<GameObject> stage;
    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

private:
    void Set(bool shown) const {
        if (GameObject* s = stage.Get())
            s->SetActive(shown);
    }
};

struct Stage {
    GameObject* root = nullptr;
    GameObject* egg = nullptr;
    GameObject* holder = nullptr;
    Camera* camera = nullptr;
};

Stage BuildStage(Scene& s) {
    Stage st;
    st.root = s.CreateObject("EggStage");
    st.root->transform().SetPosition(kStagePlace);
    st.egg = creature_art::BuildEgg(s, st.root);
    st.egg->transform().localScale = Vector3(kEggScale);
    // the copy stands at (0, 0.5, -1.42) in the holder: lowered so its feet meet the egg's floor,
    // and that far in front of the egg (towards the camera) at every size
    st.holder = s.CreateObject("EggHolder", st.root);
    st.holder->transform().localScale = Vector3(kHolderScale);
    st.holder->transform().localPosition = Vector3(0, -0.5f * kHolderScale, 0);

    GameObject* lightGo = s.CreateObject("EggLight", st.root);
    lightGo->transform().localRotation = math::Euler(50, 30, 0);
    auto* light = lightGo->AddComponent<Light>();
    light->intensity = 0.6f;

    GameObject* cameraGo = s.CreateObject("EggCamera", st.root);
    const Vector3 eye{0.4f, 2.1f, -7.6f};
    const Vector3 target{0, 0.8f, 0};
    cameraGo->transform().localPosition = eye;
    cameraGo->transform().localRotation = math::LookRotation(target - eye);
    st.camera = cameraGo->AddComponent<Camera>();
    st.camera->fieldOfView = 34;
    st.camera->nearClipPlane = 0.1f;
    st.camera->farClipPlane = 60;
    st.camera->clearFlags = CameraClearFlags::SolidColor;
    st.camera->backgroundColor = kClear;
    st.camera->targetTexture = std::make_shared<RenderTexture>(kTextureWidth, kTextureHeight, 16);
    return st;
}

ui::Button* TextButton(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
                       Vector2 size, Vector2 position) {
    GameObject* go = Box(s, name, parent, anchor, size, position);
    Fill(go, kClear);
    auto* button = go->AddComponent<ui::Button>();
    Label(Stretched(s, "Label", go), text, 24, ui::TextAnchor::MiddleCenter, kBody);
    return button;
}

}  // namespace

EggScreen BuildEggScreen(Scene& s, GameObject* canvas, CreatureManager* creatureManager,
                         InventoryController* inventoryController) {
    texts::Register({{"点击孵化!", "Tap to hatch!"},
                     {"孵化", "Hatch"},
                     {"观看视频，再孵一只", "Watch a video for another egg"},
                     {"不用了，继续游戏", "No thanks, back to the game"},
                     {"继续", "Continue"},
                     {"等待视频中...", "Waiting for the video..."}});
    if (!canvas) {
        ui::Canvas* own = ui::CreateCanvas(s, "Egg Canvas");
        own->sortingOrder = 50;  // over the game's interface, under the message box
        canvas = own->gameObject();
    }
    EggScreen out;
    Stage stage = BuildStage(s);
    out.stage = stage.root;
    out.egg = stage.egg;
    out.camera = stage.camera;

    GameObject* screen = Stretched(s, "EggCanvas", canvas);
    Fill(screen, kBackground);
    out.eggCanvas = screen;
    screen->AddComponent<EggStageSwitch>()->stage = stage.root->handle();

    // under the picture, which is clear around the egg
    GameObject* shadow = Box(s, "EggShadow", screen, {0.5f, 0.5f}, {150, 28}, {0, -104});
    Fill(shadow, kShadow, 14);
    GameObject* pictureGo = Box(s, "EggPicture", screen, {0.5f, 0.5f}, kPictureSize, {0, 10});
    out.picture = pictureGo->AddComponent<ui::RawImage>();
    out.picture->texture = stage.camera->targetTexture;
    out.picture->raycastTarget = false;

    GameObject* eggButtonGo = Box(s, "EggButton", screen, {0.5f, 0.5f}, {400, 440}, {0, -10});
    Fill(eggButtonGo, kClear);
    out.eggButton = eggButtonGo->AddComponent<ui::Button>();

    // the title beside the hatch button; alone (centred) once no kind is left to hatch
    GameObject* titleGo = Box(s, "EggTitle", screen, {0.5f, 1}, {560, 72}, {-110, -70});
    ui::Text* title = Label(titleGo, "点击孵化!", 44, ui::TextAnchor::MiddleCenter, kHeading);
    out.hatchButton =
        MakeButton(s, screen, "HatchPonyButton", "孵化", ui::style().accent, {0.5f, 1}, {170, 64}, {300, -70});

    out.unlockMoreButton = MakeButton(s, screen, "UnlockMoreButton", "观看视频，再孵一只", ui::style().accent,
                                      {0.5f, 0}, {380, 68}, {0, 120});
    out.continueText = TextButton(s, screen, "ContinueText", "不用了，继续游戏", {0.5f, 0}, {380, 48}, {0, 50});
    out.continueButton = MakeButton(s, screen, "ContinueButton", "继续", kSecondary, {0.5f, 0}, {260, 68}, {0, 120});

    GameObject* dark = Stretched(s, "DarkPanel", screen);
    Fill(dark, {0, 0, 0, 0.88f});
    Label(Stretched(s, "Label", dark), "等待视频中...", 32);

    EggController* egg = s.CreateObject("EggController")->AddComponent<EggController>();
    out.controller = egg;
    egg->eggShadow = shadow;
    egg->eggAnimator = creature_art::ModelAnimator(*stage.egg);
    egg->creatureManager = creatureManager;
    egg->eggHolder = stage.holder;
    egg->title = title;
    egg->eggCanvas = screen;
    egg->inventoryController = inventoryController;
    egg->hatchPonyButton = out.hatchButton->gameObject();
    egg->ponyTitle = titleGo->GetComponent<ui::RectTransform>();
    egg->eggButton = out.eggButton;
    egg->unlockMoreButton = out.unlockMoreButton->gameObject();
    egg->continueText = out.continueText->gameObject();
    egg->continueButton = out.continueButton->gameObject();
    egg->darkPanel = dark;
    out.darkPanel = dark;
    if (inventoryController)
        inventoryController->eggController = egg;

    // the buttons reach the controller through a handle: a press while the scene closes finds none
    Handle<EggController> self = egg->handle<EggController>();
    auto bind = [self](ui::Button* button, void (EggController::*operation)()) {
        button->onClick.AddListener([self, operation] {
            if (EggController* c = self.Get())
                (c->*operation)();
        });
    };
    bind(out.eggButton, &EggController::OnButtonClick);
    bind(out.hatchButton, &EggController::OnButtonClick);
    bind(out.unlockMoreButton, &EggController::WatchVideo);
    bind(out.continueText, &EggController::Hide);
    bind(out.continueButton, &EggController::Hide);

    for (GameObject* hidden : {egg->unlockMoreButton, egg->continueText, egg->continueButton, dark, screen})
        hidden->SetActive(false);
    return out;
}

}  // namespace ew::app
