// The chat screen: the player talks to the companion the panel targeted. Each line shows in the
// column of speech panels, makes the companion a little happier, and a second later its answer
// follows (Replies.h). The same screen renames the companion through the word filter.
//
// The companion is fixed when the screen opens: the game manager offers its current target every
// frame, but while the screen is open a nearer companion must not take the replies, the
// happiness or the closing (which clears the flag and the portrait camera of the one it opened).
#pragma once

#include <string>
#include <vector>

#include "chat/WordFilter.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class GameObject;
class MoxAIController;
class Scroller;
struct Template;
namespace ui {
class InputField;
class RawImage;
class Text;
}  // namespace ui

// On each speech panel template.
class ChatPanel : public Component {
public:
    Handle<ui::Text> Title;
    Handle<ui::Text> Text;
};

class Chat : public Component {
public:
    const Template* PlayerChatPanelTemplate = nullptr;
    const Template* PonyChatPanelTemplate = nullptr;
    Handle<GameObject> chatHolder;
    Handle<Scroller> scroll;
    Handle<GameObject> chatScreen;
    Handle<GameObject> ControlsUI, PonyInteract, Inventory, popupVideo;
    Handle<ui::Text> PonyName;
    Handle<ui::RawImage> portrait;  // shows what the companion's portrait camera draws
    Handle<ui::InputField> inputField;
    Handle<ui::InputField> creatureInputField;
    Handle<GameObject> player;  // carries the first-person controller
    std::string badWordsFile{chat::WordFilter::BuiltInList()};

    // The game manager's offer of its target, every frame there is one. Ignored while open.
    void SetTarget(MoxAIController* target);
    MoxAIController* TargetPony() const;
    bool IsOpen() const;

    void Awake() override;
    void ToggleChat();
    void ChatReceived(const std::string& text);
    void ChangeCreatureName();
    void ResetCreatureText();
    bool ProfanityCheck(const std::string& message) const { return filter_.IsClean(message); }
    const chat::WordFilter& filter() const { return filter_; }

    static constexpr float kReplyDelay = 1.0f;
    static constexpr float kHappinessPerLine = 0.05f;
    static constexpr int kPortraitSize = 256;

private:
    Routine PonyReply(std::string text, Handle<MoxAIController> target);
    Routine Scroll();
    GameObject* MakePanel(const Template* t, const std::string& title, const std::string& text);
    void ShowName(MoxAIController* target);
    void ShowPortrait(MoxAIController* target, bool opening);

    Handle<MoxAIController> target_;
    // what opening hid: closing shows only these again, so controls that were not shown before
    // (touch controls on a desktop) stay hidden
    std::vector<Handle<GameObject>> hidden_;
    chat::WordFilter filter_;
};

}  // namespace ew
