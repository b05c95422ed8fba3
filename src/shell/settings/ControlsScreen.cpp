/*
 * Assembles the key-binding panel and carries a choice of key from the click to the saved
 * bindings. BuildControlsScreen wires the widgets to a controller and leaves the panel hidden;
 * enabling the controller runs Rebuild, which makes one row per line of the bindings in force. A
 * click goes to Listen, the next key reaches Assign through the row's KeyCatcher, and Assign hands
 * the changed bindings to SaveInputBindings. lines_, rows_ and buttons_ share one index and
 * listening_ points into them, so Rebuild replaces them together.
 */
#include "shell/settings/ControlsScreen.h"

#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace shell {
namespace {

using namespace ew;
using namespace ew::uib;
using ew::texts::Tr;

// Columns of a 960-wide row: a caption 300 wide from 20 ends at 320, the keys run from 330 to 670
// and the controller text from 700 to 920. The header uses the same offsets, so both move
// together.
constexpr float kRowHeight = 50;
constexpr float kCaptionX = 20, kKeysX = 330, kPadX = 700;
constexpr float kKeysWidth = 340, kPadWidth = 220;

}  // namespace

// A key that Assign refuses still counts as used, and the button goes on listening for another.
bool KeyCatcher::OnKeyDown(const std::string& key) {
    if (!listening || !onKey)
        return false;
    return onKey(key);
}

void KeyCatcher::OnDeselect() {
    if (!listening)
        return;
    // Cleared before the callback, so that StopListening, which onCancel runs, finds this button
    // already out of its waiting state.
    listening = false;
    if (onCancel)
        onCancel();
}

KeyCatcher* ControlsScreenController::keyButton(std::size_t line) const {
    return line < buttons_.size() ? buttons_[line] : nullptr;
}

void ControlsScreenController::Rebuild() {
    // BuildControlsScreen sets list only after adding the component, so an enable that comes
    // earlier has nothing to fill.
    if (!list)
        return;
    for (GameObject* row : rows_) {
        row->SetActive(false);  // gone at once; destroyed at the end of the frame
        scene().Destroy(row);
    }
    // The old rows are about to be destroyed, so no pointer to them or their buttons may stay for
    // RefreshRows to follow.
    rows_.clear();
    buttons_.clear();
    listening_ = -1;
    lines_ = ControlLines(Input::bindings());
    Scene& s = scene();
    const ui::Style& st = ui::style();
    // The content grows with the lines: 17 lines make 850, more than the view's 380, so the list
    // scrolls.
    list->sizeDelta.y = kRowHeight * static_cast<float>(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ControlLine line = lines_[i];
        const float y = -kRowHeight * static_cast<float>(i);
        GameObject* row = Box(s, "Control " + line.caption, list->gameObject(), {0, 1}, {960, kRowHeight}, {0, y});
        if (i % 2 == 0)
            Fill(row, Vector4(1, 1, 1, 0.05f), 6);
        rows_.push_back(row);
        Label(Box(s, "Caption", row, {0, 0.5f}, {300, kRowHeight}, {kCaptionX, 0}), line.caption, 26,
              ui::TextAnchor::MiddleLeft);

        // the keys: a button that waits for a new key once clicked
        GameObject* keys = Box(s, line.action + (line.slot == ControlSlot::AxisNegative ? " -" : "") + " Keys", row,
                               {0, 0.5f}, {kKeysWidth, kRowHeight - 8}, {kKeysX, 0});
        // A line that takes no key gets a clear background, and RefreshRows leaves it clear
        // because its button is not interactable.
        Fill(keys, CanRebind(line) ? st.track : Vector4(0, 0, 0, 0), st.rounding);
        auto* catcher = keys->AddComponent<KeyCatcher>();
        catcher->interactable = CanRebind(line);
        ui::Text* keysText = Label(Stretched(s, "Label", keys), "", 24, ui::TextAnchor::MiddleCenter, st.buttonText);
        // Evaluated again at a refresh, so the label follows both listening_ and the bindings.
        // Action and slot are both compared because the two directions of an axis share one action
        // name.
        SetLocalizedText(keysText, [this, line] {
            if (listening_ >= 0 && static_cast<std::size_t>(listening_) < lines_.size() &&
                lines_[static_cast<std::size_t>(listening_)].action == line.action &&
                lines_[static_cast<std::size_t>(listening_)].slot == line.slot)
                return Tr("请按键……");
            return KeysText(Input::bindings(), line);
        });
        catcher->onClick.AddListener([this, i] { Listen(i); });
        catcher->onKey = [this](const std::string& key) { return Assign(key); };
        catcher->onCancel = [this] { StopListening(); };
        // Lines that cannot be rebound get an entry too; otherwise buttons_[i] would no longer
        // belong to lines_[i].
        buttons_.push_back(catcher);

        ui::Text* pad = Label(Box(s, "Controller", row, {0, 0.5f}, {kPadWidth, kRowHeight}, {kPadX, 0}), "", 24,
                              ui::TextAnchor::MiddleLeft);
        SetLocalizedText(pad, [line] { return PadText(Input::bindings(), line); });
    }
    SetStatus("点击一个动作，再按下新的键。");
}

void ControlsScreenController::Listen(std::size_t line) {
    if (line >= lines_.size())
        return;
    if (!CanRebind(lines_[line])) {
        SetStatus("这个动作用鼠标和右摇杆，不用按键。");
        return;
    }
    listening_ = static_cast<int>(line);
    if (buttons_[line])
        buttons_[line]->listening = true;
    // Copied because the text function outlives this call, while a later Rebuild replaces lines_.
    const std::string caption = lines_[line].caption;
    if (status)
        SetLocalizedText(status, [caption] { return texts::Fill(Tr("按下一个键给“{}”（Esc 取消）"), Tr(caption)); });
    RefreshRows();
}

bool ControlsScreenController::Assign(const std::string& key) {
    if (listening_ < 0 || static_cast<std::size_t>(listening_) >= lines_.size())
        return false;
    // Tested before CheckKey, which counts Escape as reserved and would keep the line waiting.
    if (key == "escape") {
        StopListening();
        SetStatus("点击一个动作，再按下新的键。");
        return true;
    }
    // Both refusals return without StopListening, so the same line takes the next key.
    switch (CheckKey(key)) {
        case KeyUse::Reserved:
            SetStatus("这个键留给游戏自己用，请换一个。");
            return true;
        case KeyUse::Unstorable:
            SetStatus("这个键不能保存在按键文件里，请换一个。");
            return true;
        case KeyUse::Free:
            break;
    }
    const ControlLine line = lines_[static_cast<std::size_t>(listening_)];
    std::string error;
    const bool saved = SaveInputBindings(Rebind(Input::bindings(), line, key), &error);
    // Comes after the save so that its refresh shows the new bindings, including a row that got
    // the old key in exchange. The wait ends even when saving failed.
    StopListening();
    if (saved) {
        SetStatus("按键已保存。");
    } else if (status) {
        SetLocalizedText(status, [error] { return Tr("按键无法保存：") + error; });
    }
    return true;
}

void ControlsScreenController::ResetToDefaults() {
    std::string error;
    const bool saved = SaveInputBindings(LoadedDefaultBindings().bindings, &error);
    // Rebuilt rather than refreshed, since the defaults may hold other actions. Rebuild writes the
    // usual hint to the status, so the outcome of the save has to be set after it.
    Rebuild();
    if (saved)
        SetStatus("已恢复默认按键。");
    else if (status)
        SetLocalizedText(status, [error] { return Tr("按键无法保存：") + error; });
}

void ControlsScreenController::Update() {
    // Escape closes the screen unless a line is waiting for a key (then the key button takes it)
    if (listening_ < 0 && panel && panel->activeSelf() && Input::GetKeyDown("escape"))
        panel->SetActive(false);
}

void ControlsScreenController::SetStatus(const std::string& chinese) {
    if (status)
        SetLocalizedText(status, chinese);
}

// Reached from Assign and, through onCancel, from a lost focus. With no line waiting it only
// refreshes the rows.
void ControlsScreenController::StopListening() {
    if (listening_ >= 0 && static_cast<std::size_t>(listening_) < buttons_.size()) {
        buttons_[static_cast<std::size_t>(listening_)]->listening = false;
    }
    listening_ = -1;
    RefreshRows();
}

void ControlsScreenController::RefreshRows() {
    // Updates the rows in place by rerunning their text functions, which works only while the set
    // of lines is the one Rebuild used.
    for (GameObject* row : rows_)
        for (auto* l : row->GetComponentsInChildren<LocalizedText>())
            l->Refresh();
    // the line waiting for a key lights up
    const ui::Style& st = ui::style();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* image = buttons_[i]->GetComponent<ui::Image>();
        if (image && buttons_[i]->interactable)
            image->color = static_cast<int>(i) == listening_ ? st.accent : st.track;
    }
}

ControlsScreen BuildControlsScreen(Scene& scene, GameObject* parent) {
    RegisterControlsTexts();
    const ui::Style& st = ui::style();
    ControlsScreen out;
    GameObject* panel = Stretched(scene, "Controls Panel", parent);
    out.panel = panel;
    GameObject* window = DialogWindow(scene, panel, {1000, 660});
    // opaque: it opens over the settings window, whose rows must not show through
    if (auto* image = window->GetComponent<ui::Image>())
        image->color.a = 1;
    Label(Box(scene, "Title", window, {0.5f, 1}, {600, 72}, {0, -16}), "按键设置", 44, ui::TextAnchor::MiddleCenter,
          kHeading);
    GameObject* header = Box(scene, "Header", window, {0.5f, 1}, {960, 40}, {0, -92});
    Label(Box(scene, "Action", header, {0, 0.5f}, {300, 40}, {kCaptionX, 0}), "动作", 24, ui::TextAnchor::MiddleLeft,
          kHeading);
    Label(Box(scene, "Keys", header, {0, 0.5f}, {kKeysWidth, 40}, {kKeysX, 0}), "键盘和鼠标", 24,
          ui::TextAnchor::MiddleCenter, kHeading);
    Label(Box(scene, "Pad", header, {0, 0.5f}, {kPadWidth, 40}, {kPadX, 0}), "手柄", 24, ui::TextAnchor::MiddleLeft,
          kHeading);

    // Starts 132 below the window's top and ends at 512, just where the status line begins: 660 -
    // 108 - 40 = 512.
    GameObject* view = Box(scene, "Controls List", window, {0.5f, 1}, {960, 380}, {0, -132});
    Fill(view, Vector4(0, 0, 0, 0.15f), st.rounding);
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    view->AddComponent<ui::RectMask>();
    // The height stays zero until Rebuild sets it from the number of lines.
    GameObject* content = Box(scene, "Content", view, {0, 1}, {960, 0});
    auto* contentRect = content->GetComponent<ui::RectTransform>();
    scroll->SetContent(contentRect);

    ui::Text* status = Label(Box(scene, "Status", window, {0.5f, 0}, {940, 40}, {0, 108}), "", 24);
    ui::Button* reset =
        MakeButton(scene, window, "Reset Controls", "恢复默认", kSecondary, {0.5f, 0}, {300, 76}, {-170, 24});
    ui::Button* back = MakeButton(scene, window, "Controls Back", "返回", st.button, {0.5f, 0}, {300, 76}, {170, 24});

    auto* c = panel->AddComponent<ControlsScreenController>();
    c->panel = panel;
    c->list = contentRect;
    c->status = status;
    out.controller = c;
    reset->onClick.AddListener([c] { c->ResetToDefaults(); });
    back->onClick.AddListener([panel] { panel->SetActive(false); });
    // Hidden once everything is wired; showing the panel then enables the controller, which fills
    // the list.
    panel->SetActive(false);
    return out;
}

}  // namespace shell
