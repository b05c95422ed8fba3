// The chat screen's logic.
#include "chat/Chat.h"

#include <algorithm>

#include "chat/Replies.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/Creature.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "player/MoxFirstPersonController.h"
#include "shell/ui/Texts.h"
#include "shell/effects/Effects.h"

namespace ew {

// Runs the conversation with one pony: opening and closing the screen, showing its portrait and
// name, posting lines with delayed replies, and renaming it. SetTarget picks the pony while the
// screen is closed, ToggleChat then switches everything that belongs to the open state, and
// ChatReceived starts the reply and scroll routines. Objects are held as handles and tested at
// each use, since they may be missing. Awake loads the word filter.
void Chat::Awake() { filter_.Load(badWordsFile); }

bool Chat::IsOpen() const {
    GameObject* screen = chatScreen.Get();
    return screen && screen->activeSelf();
}

// The target is fixed while the screen is open, so that closing resets the Chatting flag and
// portrait camera of the same pony that opening switched on. Null clears the target.
void Chat::SetTarget(MoxAIController* target) {
    if (IsOpen()) return;
    target_ = target ? target->handle<MoxAIController>() : Handle<MoxAIController>();
}

MoxAIController* Chat::TargetPony() const { return target_.Get(); }

void Chat::ShowName(MoxAIController* target) {
    if (ui::Text* label = PonyName.Get(); label && target && target->creature)
        label->text = chat::ToUpperAscii(texts::Tr(target->creature->CreatureName));  // a kind's own name in the player's language
}

void Chat::ShowPortrait(MoxAIController* target, bool opening) {
    GameObject* cameraGo = target ? target->RenderTextureCamera.Get() : nullptr;
    ui::RawImage* image = portrait.Get();
    if (cameraGo) cameraGo->SetActive(opening);
    Camera* camera = cameraGo ? cameraGo->GetComponent<Camera>() : nullptr;
    // The texture is made on the first opening and stays with the camera, so later openings reuse
    // it; closing only detaches it from the image.
    if (opening && camera && !camera->targetTexture)
        camera->targetTexture = std::make_shared<RenderTexture>(kPortraitSize, kPortraitSize, 16);
    if (image) {
        image->texture = opening && camera ? camera->targetTexture : nullptr;
        image->gameObject()->SetActive(opening && image->texture != nullptr);
    }
}

void Chat::ToggleChat() {
    // Read this before the screen is switched below, because IsOpen looks at the screen's own
    // active flag.
    const bool opening = !IsOpen();
    MoxAIController* target = TargetPony();
    ShowPortrait(target, opening);
    if (target) {
        ShowName(target);
        target->Chatting = opening;
    }
    if (GameObject* screen = chatScreen.Get()) screen->SetActive(opening);
    if (opening) {
        hidden_.clear();
        // Only objects active at this moment are remembered, so whatever was already hidden stays
        // hidden when the chat closes.
        for (const Handle<GameObject>* h : {&ControlsUI, &Inventory, &PonyInteract, &popupVideo})
            if (GameObject* o = h->Get(); o && o->activeSelf()) {
                o->SetActive(false);
                hidden_.push_back(*h);
            }
    } else {
        for (const Handle<GameObject>& h : hidden_)
            if (GameObject* o = h.Get()) o->SetActive(true);
        hidden_.clear();
    }
    if (GameObject* p = player.Get())
        if (auto* controller = p->GetComponent<MoxFirstPersonController>()) controller->controlsEnabled = !opening;
}

GameObject* Chat::MakePanel(const Template* t, const std::string& title, const std::string& text) {
    if (!t) return nullptr;
    GameObject* panel = scene().Instantiate(t, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0), chatHolder.Get());
    if (!panel) return nullptr;
    if (auto* p = panel->GetComponent<ChatPanel>()) {
        if (ui::Text* t1 = p->Title.Get()) t1->text = title;
        if (ui::Text* t2 = p->Text.Get()) t2->text = text;
    }
    return panel;
}

void Chat::ChatReceived(const std::string& raw) {
    if (ui::InputField* field = inputField.Get()) field->SetTextWithoutNotify("");
    const std::string text = chat::CleanInput(raw, chat::kMaxLineChars);
    if (text.empty()) return;
    MakePanel(PlayerChatPanelTemplate, "USER", text);
    // The routine gets the target as it is now, so the answer belongs to the pony that was
    // addressed even if target_ changes during the delay.
    StartRoutine(PonyReply(text, target_));
    StartRoutine(Scroll());
    // Each accepted line raises happiness, capped at 1; lines that are empty after cleaning
    // returned earlier and earn nothing.
    if (MoxAIController* target = TargetPony(); target && target->creature)
        target->creature->Happiness(std::min(target->creature->Happiness() + kHappinessPerLine, 1.0f));
}

Routine Chat::Scroll() {
    co_await EndOfFrame{};
    if (Scroller* s = scroll.Get()) s->Scroll();
}

// Parameters are taken by value because the routine goes on after its caller has returned, when
// references could dangle.
Routine Chat::PonyReply(std::string text, Handle<MoxAIController> target) {
    const std::string reply(chat::PickReply(text));
    std::string name = target && target->creature ? target->creature->CreatureName : std::string();
    co_await Seconds{kReplyDelay};
    // The name is read again after the delay, so a rename in the meantime shows; if the pony is
    // gone, the name saved before the wait is used.
    if (MoxAIController* t = target.Get(); t && t->creature) name = t->creature->CreatureName;
    MakePanel(PonyChatPanelTemplate, chat::ToUpperAscii(texts::Tr(name)), reply);
    co_await EndOfFrame{};
    if (Scroller* s = scroll.Get()) s->Scroll();
}

void Chat::ChangeCreatureName() {
    ui::InputField* field = creatureInputField.Get();
    MoxAIController* target = TargetPony();
    const std::string name = chat::CleanInput(field ? field->text() : std::string(), chat::kMaxNameChars);
    // A missing target, an empty name or a false result from ProfanityCheck leaves the stored name
    // alone and falls through to the reset.
    if (target && target->creature && !name.empty() && ProfanityCheck(name)) {
        target->creature->CreatureName = name;
        ShowName(target);
        return;
    }
    ResetCreatureText();
}

void Chat::ResetCreatureText() {
    // The stored name was never changed, so showing it again undoes the attempt; without a target
    // the label keeps its text.
    ShowName(TargetPony());
    const ui::Text* label = PonyName.Get();
    Log::Info("Reset creature text " + (label ? label->text : std::string()));
}

}  // namespace ew
