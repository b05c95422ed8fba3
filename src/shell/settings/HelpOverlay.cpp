/*
 * Builds a hidden two-column help window and a one-time hint, and runs both from one component. F1
 * reaches Update even while input is captured, toggles the window and ends the hint. Showing the
 * window rebuilds both columns from Lines, which puts the bound actions first and the fixed keys
 * after them.
 */
#include "shell/settings/HelpOverlay.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/ControlsTable.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace shell {
namespace {

using ew::texts::Tr;

void RegisterHelpTexts() {
    ew::texts::Register({
        {"操作说明", "Controls"},
        {"按 F1 查看操作说明", "Press F1 for the controls"},
        {"暂停 / 继续", "Pause / resume"},
        {"选择方块", "Choose the block"},
        {"滚轮 / Tab", "Mouse wheel / Tab"},
        {"截图", "Screenshot"},
        {"调试信息", "Debug overlay"},
        {"日志", "Log console"},
        {"全屏", "Full screen"},
        {"用鼠标看", "Look with the mouse"},
        {"点击画面（Esc 放开鼠标）", "Click the world (Esc frees the mouse)"},
    });
}

// Inputs of the model dragon's test rig and the Back button (shown as the pause below) are no
// controls a player learns.
bool ShownInHelp(const ControlLine& line) {
    return line.action != "Fire1" && line.action != "Fire2" && line.action != "Fire3" && line.action != "Back";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> HelpOverlay::Lines() {
    const ew::InputBindings& bindings = ew::Input::bindings();
    std::vector<std::pair<std::string, std::string>> lines;
    for (const ControlLine& line : ControlLines(bindings)) {
        if (ShownInHelp(line)) lines.emplace_back(Tr(line.caption), KeysText(bindings, line));
    }
    lines.emplace_back(Tr("用鼠标看"), Tr("点击画面（Esc 放开鼠标）"));
    lines.emplace_back(Tr("选择方块"), Tr("滚轮 / Tab"));
    lines.emplace_back(Tr("暂停 / 继续"), "Esc");
    lines.emplace_back(Tr("操作说明"), "F1");
    lines.emplace_back(Tr("截图"), "F2");
    lines.emplace_back(Tr("调试信息"), "F3");
    lines.emplace_back(Tr("日志"), "F4");
    lines.emplace_back(Tr("全屏"), "F11");
    return lines;
}

void HelpOverlay::Show(bool shown) {
    if (!panel) return;
    if (shown) {
        // the bindings and the language may have changed since the last showing
        std::string left, right;
        // Row n of the left text belongs to row n of the right one, so each pair adds one newline
        // to both.
        for (const auto& [what, how] : Lines()) {
            left += what + "\n";
            right += how + "\n";
        }
        if (captions) captions->text = left;
        if (keys) keys->text = right;
    }
    panel->SetActive(shown);
}

bool HelpOverlay::hintShowing() const { return hint && hint->activeSelf(); }

// The flag is stored as soon as the hint appears, not when it ends, so quitting after two seconds
// still counts as shown. Without a hint object the flag stays untouched.
void HelpOverlay::Start() {
    if (!hint) return;
    const bool first = !Serialization::GetBool(kHelpHintShownKey, false);
    hint->SetActive(first);
    if (!first) return;
    hintLeft_ = hintSeconds;
    Serialization::SetBool(kHelpHintShownKey, true);
}

void HelpOverlay::Update() {
    if (ew::Input::GetKeyDownThroughCapture(kHelpKey)) {
        // A missing panel counts as hidden, and Show then returns without doing anything.
        Show(!(panel && panel->activeSelf()));
        // With the hint up, the subtraction below takes this to zero or less, so the hint goes in
        // this same frame.
        hintLeft_ = 0;
    }
    if (!hintShowing()) return;
    // Unscaled time keeps counting while the pause panel holds the time scale at 0. With
    // hintSeconds at 10 the hint lasts ten real seconds.
    hintLeft_ -= engine().unscaledDeltaTime();
    if (hintLeft_ <= 0) hint->SetActive(false);
}

HelpOverlay* BuildHelpOverlay(ew::Scene& scene, ew::GameObject* canvas) {
    using namespace ew::uib;
    RegisterHelpTexts();
    RegisterControlsTexts();
    // at the bottom right, clear of the graphics button and the fly time above it
    ew::GameObject* panel = Box(scene, "Help", canvas, {1, 0}, {600, 540}, {-24, 24});
    Fill(panel, ew::Vector4(0.06f, 0.07f, 0.10f, 0.86f), 12)->raycastTarget = false;
    Label(Box(scene, "Title", panel, {0.5f, 1}, {560, 56}, {0, -12}), "操作说明", 34, ew::ui::TextAnchor::MiddleCenter,
          kHeading);
    ew::ui::Text* captions = Label(Box(scene, "Actions", panel, {0, 1}, {250, 450}, {24, -76}), "", 21,
                                   ew::ui::TextAnchor::UpperLeft);
    ew::ui::Text* keys = Label(Box(scene, "Keys", panel, {0, 1}, {320, 450}, {270, -76}), "", 21,
                               ew::ui::TextAnchor::UpperLeft, ew::Vector4(1, 0.93f, 0.70f, 1));
    // A wrapped caption would push down the rows below it in one column only and part them from
    // their keys.
    captions->wrap = keys->wrap = false;

    ew::GameObject* hint = Box(scene, "Help Hint", canvas, {0.5f, 1}, {440, 56}, {0, -24});
    Fill(hint, ew::Vector4(0.06f, 0.07f, 0.10f, 0.72f), 28)->raycastTarget = false;
    Label(Stretched(scene, "Label", hint), "按 F1 查看操作说明", 26, ew::ui::TextAnchor::MiddleCenter);
    hint->SetActive(false);

    // The component gets an object of its own, because the panel and the hint are switched off and
    // it has to keep reading F1.
    auto* help = scene.CreateObject("Help Keys", canvas)->AddComponent<HelpOverlay>();
    help->panel = panel;
    help->captions = captions;
    help->keys = keys;
    help->hint = hint;
    panel->SetActive(false);
    return help;
}

}  // namespace shell
