// The chat screen, the two happiness meters and the panel's chat button in the game scene.
#include "app/scene/ChatRig.h"

#include <memory>
#include <string>

#include "chat/Chat.h"
#include "creatures/MoxAIController.h"
#include "creatures/art/CreatureIcons.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "happiness/AIHappiness.h"
#include "rewards/ADManager.h"
#include "shell/GameManager.h"
#include "shell/effects/Effects.h"
#include "shell/ui/Texts.h"
#include "creatures/record/CreatureNames.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {

namespace {

using namespace uib;

constexpr const char* kPlayerPanel = "UI/PlayerChatPanel";
constexpr const char* kPonyPanel = "UI/PonyChatPanel";
// the chat window on the 1280 x 720 canvas: the side column holds the portrait in its frame, the
// talk column is as wide as a speech panel
constexpr float kWindowWidth = 912;
constexpr float kWindowHeight = 660;
constexpr float kSideWidth = 280;
constexpr float kMargin = 24;

// A fill bar with the faces beside it, saddest first.
void BuildMeter(Scene& s, GameObject* meter, AIHappiness* h, float width) {
    creature_art::RegisterCreatureIcons();
    GameObject* back = Box(s, "Bar", meter, {0, 0.5f}, {width - 60, 20});
    Fill(back, {0.15f, 0.15f, 0.18f, 0.9f}, 6);
    GameObject* fillGo = Stretched(s, "Fill", back);
    ui::Image* fill = Fill(fillGo, {0.95f, 0.45f, 0.55f, 1}, 6);
    fill->type = ui::ImageType::Filled;
    fill->fillMethod = ui::FillMethod::Horizontal;
    h->fillBar = fill->handle<ui::Image>();
    for (int i = 0; i < creature_art::kHappinessFaces; ++i) {
        GameObject* face = Box(s, "Face" + std::to_string(i), meter, {1, 0.5f}, {48, 48});
        auto* img = face->AddComponent<ui::Image>();
        img->sprite = std::make_shared<ui::Sprite>();
        img->sprite->texture = creature_art::CreatureIcon("Face" + std::to_string(i));
        face->SetActive(false);
        h->emojiFaces.push_back(face->handle());
    }
}

GameObject* SpeechPanel(Scene& s, const char* name, Vector4 colour, ui::TextAnchor align) {
    GameObject* go = ui::CreateUiObject(s, name, nullptr);
    go->GetComponent<ui::RectTransform>()->sizeDelta = {560, 72};
    go->AddComponent<ui::LayoutElement>()->preferredHeight = 72;
    Fill(go, colour, 10);
    auto* panel = go->AddComponent<ChatPanel>();
    // the name on a line of its own over the words, which must not run into it
    GameObject* title = Box(s, "Title", go, {0.5f, 1}, {540, 22}, {0, -6});
    panel->Title = Label(title, "", 16, align, kHeading)->handle<ui::Text>();
    GameObject* text = Box(s, "Text", go, {0.5f, 0}, {540, 36}, {0, 6});
    panel->Text = Label(text, "", 18, align)->handle<ui::Text>();
    return go;
}

ui::InputField* Field(Scene& s, GameObject* parent, const std::string& name, const std::string& placeholder,
                      Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = Box(s, name, parent, anchor, size, pos);
    Fill(go, {0.95f, 0.95f, 0.97f, 1}, 6);
    auto* field = go->AddComponent<ui::InputField>();
    field->placeholder = texts::Tr(placeholder);
    return field;
}

}  // namespace

ChatRig BuildChatRig(Scene& s, GameManager* manager, GameObject* hud, GameObject* player) {
    texts::Register({{"聊天", "Chat"},
                     {"说点什么...", "Say something..."},
                     {"给飞龙改名", "Rename the dragon"},
                     {"关闭", "Close"}});
    texts::Register(CreatureNameTexts());  // the kinds' names over the replies
    ChatRig rig;
    if (!hud) return rig;
    s.RegisterTemplate(kPlayerPanel, [](Scene& sc) {
        return SpeechPanel(sc, "PlayerChatPanel", {0.25f, 0.42f, 0.7f, 0.95f}, ui::TextAnchor::MiddleRight);
    });
    s.RegisterTemplate(kPonyPanel, [](Scene& sc) {
        return SpeechPanel(sc, "PonyChatPanel", {0.55f, 0.3f, 0.25f, 0.95f}, ui::TextAnchor::MiddleLeft);
    });

    // the floating meter: a small canvas in the world, placed above the target every frame
    GameObject* worldCanvasGo = s.CreateObject("HappinessMeter");
    auto* worldCanvas = worldCanvasGo->AddComponent<ui::Canvas>();
    worldCanvas->renderMode = ui::RenderMode::WorldSpace;
    worldCanvasGo->AddComponent<ui::RectTransform>()->sizeDelta = {220, 56};
    worldCanvasGo->transform().localScale = {0.01f, 0.01f, 0.01f};
    rig.worldMeter = worldCanvasGo->AddComponent<AIHappiness>();
    rig.worldMeter->happinessMeter = worldCanvasGo->handle();
    GameObject* worldMeterBox = Box(s, "Meter", worldCanvasGo, {0.5f, 0.5f}, {220, 56});
    BuildMeter(s, worldMeterBox, rig.worldMeter, 220);
    worldCanvasGo->SetActive(false);

    // the chat screen
    GameObject* screen = Stretched(s, "ChatScreen", hud);
    Fill(screen, kDim);
    // the dragon's side on the left (name, live portrait, meter, rename, close), the talk on the right
    GameObject* window = DialogWindow(s, screen, {kWindowWidth, kWindowHeight});
    rig.chatScreen = screen;
    rig.chat = s.CreateObject("Chat")->AddComponent<Chat>();
    Chat* chat = rig.chat;
    chat->chatScreen = screen->handle();
    chat->PlayerChatPanelTemplate = s.LoadTemplate(kPlayerPanel);
    chat->PonyChatPanelTemplate = s.LoadTemplate(kPonyPanel);
    if (player) chat->player = player->handle();
    // the touch controls would lie over the fields and steer the player while typing
    if (Transform* touch = hud->transform().Find("Touch Controls")) chat->ControlsUI = touch->gameObject()->handle();

    GameObject* nameBox = Box(s, "PonyName", window, {0, 1}, {kSideWidth, 40}, {kMargin, -20});
    chat->PonyName = Label(nameBox, "", 26, ui::TextAnchor::MiddleLeft, kHeading)->handle<ui::Text>();
    GameObject* frame = Box(s, "PortraitFrame", window, {0, 1}, {kSideWidth, kSideWidth}, {kMargin, -68});
    Fill(frame, {0, 0, 0, 0.35f}, 8);
    const float picture = static_cast<float>(Chat::kPortraitSize);
    GameObject* portrait = Box(s, "Portrait", frame, {0.5f, 0.5f}, {picture, picture});
    chat->portrait = portrait->AddComponent<ui::RawImage>()->handle<ui::RawImage>();
    portrait->SetActive(false);  // until a chat opens with a dragon that has a portrait camera
    GameObject* meterBox = Box(s, "ChatMeter", window, {0, 1}, {kSideWidth, 56}, {kMargin, -68 - kSideWidth - 12});
    rig.chatMeter = meterBox->AddComponent<AIHappiness>();
    rig.chatMeter->goAboveCharacter = false;
    rig.chatMeter->happinessMeter = meterBox->handle();
    BuildMeter(s, meterBox, rig.chatMeter, kSideWidth);

    const float talkWidth = kWindowWidth - kSideWidth - 3 * kMargin;
    GameObject* view = Box(s, "ChatView", window, {1, 1}, {talkWidth, kWindowHeight - 120}, {-kMargin, -20});
    Fill(view, {0, 0, 0, 0.25f}, 8);
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    view->AddComponent<ui::RectMask>();
    GameObject* content = Box(s, "Content", view, {0, 1}, {talkWidth, 0});
    auto* contentRect = content->GetComponent<ui::RectTransform>();
    contentRect->anchorMax = {1, 1};
    contentRect->sizeDelta = {0, 0};
    auto* column = content->AddComponent<ui::VerticalLayoutGroup>();
    column->spacing = 8;
    content->AddComponent<ui::ContentSizeFitter>();
    scroll->SetContent(contentRect);
    chat->chatHolder = content->handle();
    auto* scroller = view->AddComponent<Scroller>();
    scroller->scrollRect = scroll->handle<ui::ScrollRect>();
    chat->scroll = scroller->handle<Scroller>();

    ui::InputField* line = Field(s, window, "ChatInput", "说点什么...", {1, 0}, {talkWidth, 44}, {-kMargin, kMargin});
    line->characterLimit = static_cast<int>(chat::kMaxLineChars);
    chat->inputField = line->handle<ui::InputField>();
    // Enter sends and the line keeps the focus: the next keys are the next line, never a step
    ui::InputField* lineField = line;
    line->onSubmit.AddListener([chat, lineField](const std::string& text) {
        chat->ChatReceived(text);
        if (chat->IsOpen()) lineField->ActivateInputField();
    });
    ui::InputField* rename = Field(s, window, "CreatureNameInput", "给飞龙改名", {0, 0}, {kSideWidth, 40}, {kMargin, 84});
    rename->characterLimit = static_cast<int>(chat::kMaxNameChars);
    chat->creatureInputField = rename->handle<ui::InputField>();
    rename->onSubmit.AddListener([chat](const std::string&) { chat->ChangeCreatureName(); });
    ui::Button* close = MakeButton(s, window, "ChatClose", "关闭", kSecondary, {0, 0}, {kSideWidth, 44}, {kMargin, kMargin});
    close->onClick.AddListener([chat] { chat->ToggleChat(); });
    screen->SetActive(false);

    // the panel's chat button, between ride and love
    if (Transform* panelTr = hud->transform().Find("PonyPanel")) {
        GameObject* panel = panelTr->gameObject();
        chat->PonyInteract = panel->handle();
        if (auto* rect = panel->GetComponent<ui::RectTransform>()) rect->sizeDelta.y = 220;
        for (const char* n : {"PonyMount", "PonyLove"})
            if (Transform* b = panelTr->Find(n))
                if (auto* r = b->gameObject()->GetComponent<ui::RectTransform>())
                    r->anchoredPosition.y = std::string(n) == "PonyMount" ? 72.0f : -72.0f;
        ui::Button* talk = MakeButton(s, panel, "PonyChat", "聊天", kSecondary, {0.5f, 0.5f}, {150, 56}, {0, 0});
        talk->onClick.AddListener([chat, lineField] {
            rewards::ADManager::ShowAD(rewards::ADName::ControlAD, nullptr);
            chat->ToggleChat();
            // what the player types now goes to the chat, not to the controls
            if (chat->IsOpen()) lineField->ActivateInputField();
        });
    }

    if (manager) {
        AIHappiness* worldMeter = rig.worldMeter;
        AIHappiness* chatMeter = rig.chatMeter;
        Handle<Chat> chatHandle = chat->handle<Chat>();
        manager->hooks.targetForHappiness = [worldMeter, chatMeter, chatHandle](MoxAIController* target) {
            Chat* c = chatHandle.Get();
            worldMeter->SetPony(c && c->IsOpen() ? nullptr : target);
            if (c && target) c->SetTarget(target);
            // the game manager shows the panel for every target it is offered; not over the chat
            if (c && c->IsOpen())
                if (GameObject* panel = c->PonyInteract.Get()) panel->SetActive(false);
            if (c && c->TargetPony()) chatMeter->SetPony(c->TargetPony());
        };
        manager->hooks.happinessUpdate = [worldMeter, chatMeter](float dt) {
            worldMeter->OnUpdate(dt);
            chatMeter->OnUpdate(dt);
        };
    }
    return rig;
}

}  // namespace ew::app
