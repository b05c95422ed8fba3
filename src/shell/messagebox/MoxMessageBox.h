// The game's one modal dialog. Requests from anywhere queue up and are shown one at a time; the
// chosen answer goes back through the request's handler. Types: questions (yes/no), notices (OK),
// timed notices (countdown) and advert offers (watch a video or not).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace ew {
class GameObject;
namespace ui {
class Text;
}
}  // namespace ew

enum class MoxMsgBoxType { YES_NO = 0, OK = 1, COUNTDOWN = 2, ADVERT = 3 };
enum class MoxMsgBoxResponse { YES = 0, NO = 1, OK = 2, ADVERT = 3 };
const char* EnumName(MoxMsgBoxType value);
const char* EnumName(MoxMsgBoxResponse value);

using MoxMsgBoxHandler = std::function<void(MoxMsgBoxResponse)>;

struct MoxMsgBoxMessage {
    std::string Title;
    std::string Message;
    MoxMsgBoxType MsgType = MoxMsgBoxType::OK;
    MoxMsgBoxHandler CallBack;
};

class MoxMessageBox : public ew::Component {
public:
    // Scene references (wired by the scene).
    ew::GameObject* PanelParent = nullptr;
    ew::GameObject* ScaleParent = nullptr;
    ew::ui::Text* TitleLabel = nullptr;
    ew::ui::Text* MainTextLabel = nullptr;
    ew::ui::Text* CountdownText = nullptr;
    ew::GameObject* ButtonYes = nullptr;
    ew::GameObject* ButtonNo = nullptr;
    ew::GameObject* ButtonOk = nullptr;
    ew::GameObject* ButtonAdvert = nullptr;

    static inline float countdownDuration = 10;
    float timeLeft = 0;

    static void Show(const std::string& title, const std::string& message);
    static void Show(const std::string& title, const std::string& message, MoxMsgBoxType type);
    static void Show(const std::string& title, const std::string& message, MoxMsgBoxType type,
                     MoxMsgBoxHandler callbackHandle);
    static void Show(const std::string& title, const std::string& message, MoxMsgBoxType type,
                     MoxMsgBoxHandler callbackHandle, float countdownTime);
    static bool IsShowingDialog();
    static void Close();
    // The message box of the running game (its engine's services).
    static MoxMessageBox* Instance();

    void ButtonYes_OnClick() { FinishMsgDialog(MoxMsgBoxResponse::YES); }
    void ButtonNo_OnClick() { FinishMsgDialog(MoxMsgBoxResponse::NO); }
    void ButtonOk_OnClick() { FinishMsgDialog(MoxMsgBoxResponse::OK); }
    void ButtonAdvert_OnClick() { FinishMsgDialog(MoxMsgBoxResponse::ADVERT); }
    void ShowOkDialogFromExternalRequest(const std::string& message);

    bool CanMsgBoxShow() const;
    const std::optional<MoxMsgBoxMessage>& currentMessage() const { return m_CurrentMessage; }
    std::size_t queuedCount() const { return m_MessageBoxQueue.size(); }

    // Called when the buttons get their handlers at start; the scene connects its buttons' clicks
    // to the four *_OnClick methods through it.
    std::function<void(MoxMessageBox&)> wireButtons;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowMsgDialog(MoxMsgBoxMessage message);
    void FinishMsgDialog(MoxMsgBoxResponse response);
    void LayoutButtons(MoxMsgBoxType type);

    std::deque<MoxMsgBoxMessage> m_MessageBoxQueue;
    std::optional<MoxMsgBoxMessage> m_CurrentMessage;
};
