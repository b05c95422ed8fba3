/*
 * Queues message requests and shows them one at a time, in order of arrival. Show finds the box
 * through the current services and only adds to the queue; LateUpdate opens the next message when
 * none is open, and also handles Escape and the countdown. FinishMsgDialog reports the answer to
 * the caller's handler, then moves straight on to the next message or hides the panel.
 * m_CurrentMessage marks an open dialog for all of these, so it must be set and cleared together
 * with the panel.
 */
#include "shell/messagebox/MoxMessageBox.h"

#include "engine/scene/Services.h"

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

using namespace ew;

const char* EnumName(MoxMsgBoxType value) {
    switch (value) {
        case MoxMsgBoxType::YES_NO: return "YES_NO";
        case MoxMsgBoxType::OK: return "OK";
        case MoxMsgBoxType::COUNTDOWN: return "COUNTDOWN";
        case MoxMsgBoxType::ADVERT: return "ADVERT";
    }
    return "";
}

const char* EnumName(MoxMsgBoxResponse value) {
    switch (value) {
        case MoxMsgBoxResponse::YES: return "YES";
        case MoxMsgBoxResponse::NO: return "NO";
        case MoxMsgBoxResponse::OK: return "OK";
        case MoxMsgBoxResponse::ADVERT: return "ADVERT";
    }
    return "";
}

namespace {

// Upper case for the ASCII letters only, so Chinese titles pass through untouched.
std::string ToUpperAscii(std::string s) {
    // In UTF-8 the bytes of a Chinese character are all 0x80 or higher, so none of them can fall
    // between 'a' and 'z'.
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Skipping null matters for ButtonAdvert, which CanMsgBoxShow does not require.
void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void MoxMessageBox::Show(const std::string& title, const std::string& message) {
    Show(title, message, MoxMsgBoxType::OK, nullptr);
}

void MoxMessageBox::Show(const std::string& title, const std::string& message, MoxMsgBoxType type) {
    Show(title, message, type, nullptr);
}

void MoxMessageBox::Show(const std::string& title, const std::string& message, MoxMsgBoxType type,
                         MoxMsgBoxHandler callbackHandle, float countdownTime) {
    // The duration is kept outside the queued message; LayoutButtons reads it when the countdown
    // opens.
    countdownDuration = countdownTime;
    Show(title, message, type, std::move(callbackHandle));
}

// The other overloads end here. The message is only queued, so a call made from inside an answer
// handler does not disturb the dialog being finished. With no box at all the request is logged and
// dropped, and its handler is not called.
void MoxMessageBox::Show(const std::string& title, const std::string& message, MoxMsgBoxType type,
                         MoxMsgBoxHandler callbackHandle) {
    MoxMessageBox* const _Instance = Instance();
    if (!_Instance) {
        Log::Warning("MoxMsgBox: Show() - _Instance is null!!!");
        return;
    }
    if (_Instance->CanMsgBoxShow()) {
        _Instance->m_MessageBoxQueue.push_back({ToUpperAscii(title), message, type, std::move(callbackHandle)});
        return;
    }
    // Reached when a required part is missing. The handler gets a positive answer at once, so a
    // caller waiting for it can go on: OK for an OK box, YES for the other types.
    if (callbackHandle) {
        Log::Warning("MoxMsgBox: Show() - Could not show message box so invoking function");
        callbackHandle(type == MoxMsgBoxType::OK ? MoxMsgBoxResponse::OK : MoxMsgBoxResponse::YES);
    }
}

// A message that is still queued does not count; it does from the LateUpdate that opens it.
bool MoxMessageBox::IsShowingDialog() {
    MoxMessageBox* const _Instance = Instance();
    if (!_Instance) return false;
    return _Instance->m_CurrentMessage.has_value() || (_Instance->PanelParent && _Instance->PanelParent->activeSelf());
}

// Leaves the current message without calling its handler, unlike FinishMsgDialog. If others are
// waiting, the next one replaces it and the panel stays up.
void MoxMessageBox::Close() {
    MoxMessageBox* const _Instance = Instance();
    if (!_Instance) return;
    MoxMessageBox& box = *_Instance;
    if (!box.m_MessageBoxQueue.empty()) {
        MoxMsgBoxMessage next = std::move(box.m_MessageBoxQueue.front());
        box.m_MessageBoxQueue.pop_front();
        box.ShowMsgDialog(std::move(next));
        return;
    }
    box.m_CurrentMessage.reset();
    SetActive(box.PanelParent, false);
}

// Checks only that the parts exist, not whether a dialog is already open, and logs the first one
// missing. CountdownText and ButtonAdvert are left out because the code that uses them copes with
// null.
bool MoxMessageBox::CanMsgBoxShow() const {
    const char* missing = nullptr;
    if (!PanelParent) missing = "MoxMsgBox: PanelParent is null";
    else if (!ScaleParent) missing = "MoxMsgBox: ScaleParent is null";
    else if (!TitleLabel) missing = "MoxMsgBox: TitleLabel is null";
    else if (!MainTextLabel) missing = "MoxMsgBox: MainTextLabel is null";
    else if (!ButtonYes) missing = "MoxMsgBox: ButtonYes is null";
    else if (!ButtonNo) missing = "MoxMsgBox: ButtonNo is null";
    else if (!ButtonOk) missing = "MoxMsgBox: ButtonOk is null";
    if (missing) {
        Log::Warning(missing);
        return false;
    }
    return true;
}

MoxMessageBox* MoxMessageBox::Instance() { return Services::Current().Find<MoxMessageBox>(); }

void MoxMessageBox::Awake() {
    // From here on Instance() can find this box; OnDestroy withdraws it again.
    Services::Of(*this).Provide(this);
    HostBridge::RegisterMethod(this, "ShowOkDialogFromExternalRequest",
                               [this](const std::string& m) { ShowOkDialogFromExternalRequest(m); });
}

void MoxMessageBox::Start() {
    if (CanMsgBoxShow() && wireButtons) wireButtons(*this);
}

void MoxMessageBox::OnDestroy() {
    Services::Of(*this).Withdraw(this);
}

// Splits at each '#' and uses the first two pieces as title and text. "A#B#C" shows A and B, "A#"
// shows an empty text, and a message without '#' is ignored.
void MoxMessageBox::ShowOkDialogFromExternalRequest(const std::string& message) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t hash = message.find('#', start);
        pieces.push_back(message.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    if (pieces.size() >= 2) Show(pieces[0], pieces[1], MoxMsgBoxType::OK);
}

void MoxMessageBox::LateUpdate() {
    if (!m_CurrentMessage) {
        if (!m_MessageBoxQueue.empty()) {
            MoxMsgBoxMessage next = std::move(m_MessageBoxQueue.front());
            m_MessageBoxQueue.pop_front();
            ShowMsgDialog(std::move(next));
        }
        // Returning here keeps an Escape pressed in this frame from answering a box that has only
        // just opened.
        return;
    }
    if (Input::GetKeyDown("escape")) {
        switch (m_CurrentMessage->MsgType) {
            case MoxMsgBoxType::YES_NO: FinishMsgDialog(MoxMsgBoxResponse::NO); break;
            case MoxMsgBoxType::ADVERT: FinishMsgDialog(MoxMsgBoxResponse::ADVERT); break;
            case MoxMsgBoxType::OK:
            case MoxMsgBoxType::COUNTDOWN: FinishMsgDialog(MoxMsgBoxResponse::OK); break;
        }
    }
    // Tested again because Escape above may have cleared the message or put the next one in its
    // place.
    if (m_CurrentMessage && m_CurrentMessage->MsgType == MoxMsgBoxType::COUNTDOWN) {
        timeLeft -= Time::deltaTime();
        if (timeLeft <= 0) {
            // Has to come before the finish call: that may open another countdown, which sets
            // timeLeft anew, and zeroing it afterwards would end that one early.
            timeLeft = 0;
            FinishMsgDialog(MoxMsgBoxResponse::OK);
        } else if (CountdownText) {
            // Rounded to the nearest second, so 2.6 shows "3" and 2.4 shows "2".
            CountdownText->text = std::to_string(math::RoundToInt(timeLeft));
        }
    }
}

void MoxMessageBox::ShowMsgDialog(MoxMsgBoxMessage message) {
    if (!CanMsgBoxShow()) return;
    m_CurrentMessage = std::move(message);
    SetActive(PanelParent, true);
    // shown in the player's language (callers pass the game's Chinese texts)
    const std::string title = m_CurrentMessage->Title, text = m_CurrentMessage->Message;
    // Show already raised the title, but a translation can bring lower case back: "是" becomes
    // "Yes" and then "YES".
    SetLocalizedText(TitleLabel, [title] { return ToUpperAscii(texts::Tr(title)); });
    SetLocalizedText(MainTextLabel, [text] { return texts::Tr(text); });
    LayoutButtons(m_CurrentMessage->MsgType);
}

// Sets each answer button on or off, so nothing carries over from the previous message. A
// COUNTDOWN turns all four off and shows the number instead.
void MoxMessageBox::LayoutButtons(MoxMsgBoxType type) {
    SetActive(ButtonYes, type == MoxMsgBoxType::YES_NO);
    SetActive(ButtonNo, type == MoxMsgBoxType::YES_NO || type == MoxMsgBoxType::ADVERT);
    SetActive(ButtonOk, type == MoxMsgBoxType::OK);
    SetActive(ButtonAdvert, type == MoxMsgBoxType::ADVERT);
    if (CountdownText) {
        CountdownText->gameObject()->SetActive(type == MoxMsgBoxType::COUNTDOWN);
        if (type == MoxMsgBoxType::COUNTDOWN) {
            timeLeft = countdownDuration;
            // Writes the full duration at once, so the label does not show the previous
            // countdown's last number.
            CountdownText->text = std::to_string(math::RoundToInt(countdownDuration));
        }
    }
}

void MoxMessageBox::FinishMsgDialog(MoxMsgBoxResponse response) {
    if (!m_CurrentMessage) return;
    // Copied first, because the handler may call Close, which replaces or resets m_CurrentMessage
    // and would destroy the function while it runs.
    MoxMsgBoxHandler handler = m_CurrentMessage->CallBack;
    if (handler) handler(response);
    // Checked after the handler, so a message the handler itself queued can open right away
    // without the panel closing in between.
    if (!m_MessageBoxQueue.empty()) {
        MoxMsgBoxMessage next = std::move(m_MessageBoxQueue.front());
        m_MessageBoxQueue.pop_front();
        ShowMsgDialog(std::move(next));
        return;
    }
    m_CurrentMessage.reset();
    SetActive(PanelParent, false);
}
