// The game scene: objects, wiring and tuning of the player, the interface and the game manager.
#include "app/scene/GameScene.h"

#include "app/scene/Catalogue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerEnvironment.h"
#include "rewards/ADManager.h"
#include "shell/audio/GameAudioController.h"
#include "shell/daynight/DayNightCycle.h"
#include "shell/game/GameManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "world/LoadChunks.h"

namespace ew::app {

GameScene::GameScene() = default;
GameScene::~GameScene() = default;
GameScene::GameScene(GameScene&&) noexcept = default;
GameScene& GameScene::operator=(GameScene&&) noexcept = default;

namespace {

ui::Text* Label(Scene& s, const char* name, GameObject* parent, int size, ui::TextAnchor align) {
    GameObject* go = ui::CreateUiObject(s, name, parent);
    auto* t = go->AddComponent<ui::Text>();
    t->fontSize = size;
    t->alignment = align;
    return t;
}

GameObject* MakeButton(Scene& s, const char* name, const char* caption, GameObject* parent, Vector2 at) {
    GameObject* go = ui::CreateUiObject(s, name, parent);
    go->GetComponent<ui::RectTransform>()->Place(Vector2(0.5f, 0), Vector2(150, 56), at);
    go->AddComponent<ui::Image>()->color = Vector4(0.95f, 0.78f, 0.35f, 1);
    go->AddComponent<ui::Button>();
    ui::Text* t = Label(s, "Text", go, 24, ui::TextAnchor::MiddleCenter);
    t->text = caption;
    t->color = Vector4(0.2f, 0.12f, 0.05f, 1);
    t->GetComponent<ui::RectTransform>()->Stretch();
    return go;
}

// The dialog through which every question goes (the four answer buttons, title and text).
MoxMessageBox* BuildMessageBox(Scene& s) {
    ui::Canvas* canvas = ui::CreateCanvas(s, "MessageBox Canvas");
    canvas->sortingOrder = 100;
    GameObject* root = canvas->gameObject();
    auto* box = root->AddComponent<MoxMessageBox>();
    box->PanelParent = ui::CreateUiObject(s, "MsgPanel", root);
    box->PanelParent->GetComponent<ui::RectTransform>()->Stretch();
    box->PanelParent->AddComponent<ui::Image>()->color = Vector4(0, 0, 0, 0.5f);
    box->ScaleParent = ui::CreateUiObject(s, "MsgFrame", box->PanelParent);
    box->ScaleParent->GetComponent<ui::RectTransform>()->Place(Vector2(0.5f, 0.5f), Vector2(640, 340));
    auto* frame = box->ScaleParent->AddComponent<ui::Image>();
    frame->color = Vector4(0.98f, 0.94f, 0.84f, 1);
    frame->cornerRadius = 16;
    box->TitleLabel = Label(s, "MsgTitle", box->ScaleParent, 34, ui::TextAnchor::UpperCenter);
    box->TitleLabel->GetComponent<ui::RectTransform>()->Stretch(20, 260, 20, 20);
    box->TitleLabel->color = Vector4(0.3f, 0.15f, 0.05f, 1);
    box->MainTextLabel = Label(s, "MsgText", box->ScaleParent, 26, ui::TextAnchor::MiddleCenter);
    box->MainTextLabel->GetComponent<ui::RectTransform>()->Stretch(30, 100, 30, 80);
    box->MainTextLabel->color = Vector4(0.2f, 0.2f, 0.2f, 1);
    box->CountdownText = Label(s, "MsgCountdown", box->ScaleParent, 24, ui::TextAnchor::LowerRight);
    box->CountdownText->GetComponent<ui::RectTransform>()->Stretch(20, 20, 20, 280);
    box->ButtonYes = MakeButton(s, "ButtonYes", "是", box->ScaleParent, Vector2(-90, 30));
    box->ButtonNo = MakeButton(s, "ButtonNo", "否", box->ScaleParent, Vector2(90, 30));
    box->ButtonOk = MakeButton(s, "ButtonOk", "好", box->ScaleParent, Vector2(0, 30));
    box->ButtonAdvert = MakeButton(s, "ButtonAdvert", "观看视频", box->ScaleParent, Vector2(-90, 30));
    box->wireButtons = [](MoxMessageBox& b) {
        auto wire = [&b](GameObject* go, void (MoxMessageBox::*answer)()) {
            if (auto* button = go ? go->GetComponent<ui::Button>() : nullptr) {
                MoxMessageBox* target = &b;
                button->onClick.AddListener([target, answer] { (target->*answer)(); });
            }
        };
        wire(b.ButtonYes, &MoxMessageBox::ButtonYes_OnClick);
        wire(b.ButtonNo, &MoxMessageBox::ButtonNo_OnClick);
        wire(b.ButtonOk, &MoxMessageBox::ButtonOk_OnClick);
        wire(b.ButtonAdvert, &MoxMessageBox::ButtonAdvert_OnClick);
    };
    box->PanelParent->SetActive(false);
    return box;
}

}  // namespace

GameScene BuildGameScene(Engine& engine, const WorldSceneSettings& settings) {
    Scene& s = engine.scene();
    GameScene out;
    out.physics = std::make_unique<PhysicsWorld>(engine);
    out.world = BuildWorldScene(engine, settings);

    if (!s.Find("ADManager"))
        s.CreateObject("ADManager")->AddComponent<rewards::ADManager>();
    rewards::ADManager::SetScene(&s);

    out.events = ui::EventSystem::current();
    if (!out.events)
        out.events = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    out.messageBox = MoxMessageBox::Instance();
    if (!out.messageBox)
        out.messageBox = BuildMessageBox(s);

    // the player; streaming follows its body
    PlayerEnvironment::sensitivity = Serialization::GetSensitivity();
    out.player = BuildPlayerRig(s, out.world.world, out.physics.get());
    if (out.world.centre) {
        out.world.centre->transform().SetParent(&out.player.body->transform(), false);
        out.world.centre->transform().localPosition = Vector3(0);
        if (auto* mover = out.world.centre->GetComponent<CentreMover>())
            mover->SetEnabled(false);
    }

    // the interface: cross-hair and the fly time
    ui::Canvas* hud = ui::CreateCanvas(s, "Game Canvas");
    GameObject* cross = ui::CreateUiObject(s, "Crosshair", hud->gameObject());
    cross->GetComponent<ui::RectTransform>()->Place(Vector2(0.5f, 0.5f), Vector2(6, 6));
    auto* crossImage = cross->AddComponent<ui::Image>();
    crossImage->color = Vector4(1, 1, 1, 0.8f);
    crossImage->raycastTarget = false;
    ui::Text* flyTime = Label(s, "FlyTimeText", hud->gameObject(), 30, ui::TextAnchor::UpperRight);
    flyTime->GetComponent<ui::RectTransform>()->Place(Vector2(1, 1), Vector2(200, 50), Vector2(-110, -35));
    out.player.player->flyTimeRemainingText = flyTime;

    // the catalogue entries of every kind that has its block class
    BuildCatalogue(s);

    // the game manager owns the order of the frame
    GameObject* managerObject = s.CreateObject("GameManager");
    out.manager = managerObject->AddComponent<GameManager>();
    out.manager->playerController = out.player.player;
    out.manager->world = out.world.world;
    out.manager->loadChunks = out.world.streaming;
    out.manager->audioController = shell::GameAudioController::Instance();
    out.manager->dayNightCycle = s.FindObjectOfType<::DayNightCycle>(true);
    if (out.world.streaming)
        out.world.streaming->runOwnUpdate = false;
    return out;
}

}  // namespace ew::app
