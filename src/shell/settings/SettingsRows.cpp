/*
 * Lays out the language, invert look and field of view rows and connects their widgets to the
 * player options. A player's change runs through the listeners into the store; when the panel is
 * enabled, OptionRowsView carries the current values back to the widgets without notifying, so
 * showing a value does not store it again. The controls screen is built under the same panel and
 * opened by a button here.
 */
#include "shell/settings/SettingsRows.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace shell {
namespace {

using namespace ew;
using namespace ew::uib;
using namespace SettingsGrid;

// Rounds to the nearest whole degree: 59.6 shows as 60°.
std::string Degrees(float v) {
    return std::to_string(static_cast<int>(std::lround(v))) + "°";
}

// With `value` false, `off` is switched on and then `on` is switched off, both silently.
void SetOn(ui::Toggle* on, ui::Toggle* off, bool value) {
    // the one to switch on first: in a toggle group the last one on cannot be switched off
    (value ? on : off)->SetIsOnWithoutNotify(true);
    (value ? off : on)->SetIsOnWithoutNotify(false);
}

// Shows the stored values whenever the settings open (the store may have changed meanwhile: an
// erase, the other settings screen of the start screen).
class OptionRowsView : public Component {
public:
    OptionRows rows;
    void OnEnable() override {
        // Shows the language in force rather than the stored one, since nothing is stored until
        // the player picks one.
        SetOn(rows.chinese, rows.english, texts::Current() == texts::Language::Chinese);
        SetOn(rows.invertOn, rows.invertOff, InvertLook());
        // The slider is set silently, so its listener does not run and the text beside it is set
        // separately.
        rows.fieldOfView->SetValueWithoutNotify(FieldOfView());
        rows.fieldOfViewValue->text = Degrees(FieldOfView());
    }
};

}  // namespace

GameObject* SettingsRow(Scene& scene, GameObject* window, const std::string& name, const std::string& caption,
                        int index) {
    // The width leaves the same margin, kCaptionX, on both sides of the window.
    GameObject* r =
        Box(scene, name, window, {0, 1}, {kWindowWidth - 2 * kCaptionX, kRowHeight}, {kCaptionX, RowY(index)});
    Label(Box(scene, "Caption", r, {0, 0.5f}, {kCaptionWidth, kRowHeight}), caption, 30, ui::TextAnchor::MiddleLeft);
    return r;
}

ui::Toggle* RowSegment(Scene& scene, GameObject* row, const std::string& name, const std::string& text, int slot,
                       ui::ToggleGroup* group) {
    // Positions are relative to the row, which itself starts kCaptionX into the window, so that
    // offset is taken off kChoicesX. Slot 0 sits at the choices column and slot 1 one kSegmentStep
    // further along.
    return MakeSegment(scene, row, name, text, {0, 0.5f}, {kSegmentWidth, kSegmentHeight},
                       {kChoicesX - kCaptionX + kSegmentStep * static_cast<float>(slot), 0}, group);
}

OptionRows BuildOptionRows(Scene& scene, GameObject* panel, GameObject* window, int languageRow, int invertRow,
                           int fieldOfViewRow, float buttonX) {
    RegisterSettingsTexts();
    OptionRows out;

    // the languages are named in their own language, so either can be found whatever is shown
    GameObject* language = SettingsRow(scene, window, "Language", "语言", languageRow);
    auto* languages = language->AddComponent<ui::ToggleGroup>();
    out.chinese = RowSegment(scene, language, "Chinese", "中文", 0, languages);
    out.english = RowSegment(scene, language, "English", "English", 1, languages);
    // Picking the other language reports false here; acting on it would store Chinese just as
    // English is chosen.
    out.chinese->onValueChanged.AddListener([](bool on) {
        if (on)
            ChooseLanguage(texts::Language::Chinese);
    });
    out.english->onValueChanged.AddListener([](bool on) {
        if (on)
            ChooseLanguage(texts::Language::English);
    });

    GameObject* invert = SettingsRow(scene, window, "Invert Look", "反转上下视角", invertRow);
    auto* invertGroup = invert->AddComponent<ui::ToggleGroup>();
    out.invertOn = RowSegment(scene, invert, "Invert On", "开", 0, invertGroup);
    out.invertOff = RowSegment(scene, invert, "Invert Off", "关", 1, invertGroup);
    // the group reports "on" going off when "off" is chosen
    out.invertOn->onValueChanged.AddListener([](bool on) { SetInvertLook(on); });

    GameObject* view = SettingsRow(scene, window, "Field Of View", "视野", fieldOfViewRow);
    GameObject* sliderObject = Box(scene, "Slider", view, {0, 0.5f}, {kSliderWidth, 56}, {kChoicesX - kCaptionX, 0});
    out.fieldOfView = sliderObject->AddComponent<ui::Slider>();
    // The same limits as FieldOfView checks, so a value it returns fits the slider.
    out.fieldOfView->SetRange(kMinFieldOfView, kMaxFieldOfView);
    out.fieldOfView->wholeNumbers = true;
    out.fieldOfView->SetValueWithoutNotify(FieldOfView());
    out.fieldOfViewValue =
        Label(Box(scene, "Value", view, {0, 0.5f}, {100, kRowHeight}, {kChoicesX - kCaptionX + kSliderWidth + 16, 0}),
              Degrees(out.fieldOfView->value()), 28, ui::TextAnchor::MiddleLeft);
    // Copies the pointer for the listener, which outlives the local `out`.
    ui::Text* value = out.fieldOfViewValue;
    out.fieldOfView->onValueChanged.AddListener([value](float v) {
        SetFieldOfView(v);
        value->text = Degrees(v);
    });

    out.controls = BuildControlsScreen(scene, panel);
    out.controlsButton =
        MakeButton(scene, window, "Controls", "按键设置", kSecondary, {0.5f, 0}, {280, 76}, {buttonX, 24});
    GameObject* controlsPanel = out.controls.panel;
    out.controlsButton->onClick.AddListener([controlsPanel] { controlsPanel->SetActive(true); });

    // Sits on the panel, so that its OnEnable runs when the panel is shown.
    auto* view_ = panel->AddComponent<OptionRowsView>();
    view_->rows = out;
    return out;
}

// The Chinese text is the key and must match the caption character for character, line break
// included, so a caption changed in a builder needs its entry changed here. Some entries, such as
// the pause texts, are not used by the rows above.
void RegisterSettingsTexts() {
    texts::Register({
        {"设置", "Settings"},
        {"声音", "Sound"},
        {"开", "On"},
        {"关", "Off"},
        {"画质", "Graphics"},
        {"低", "Low"},
        {"中", "Medium"},
        {"高", "High"},
        {"灵敏度", "Sensitivity"},
        {"清除数据", "Erase data"},
        {"关闭", "Close"},
        {"语言", "Language"},
        {"反转上下视角", "Invert look"},
        {"视野", "Field of view"},
        {"按键设置", "Controls"},
        {"画质：低", "Graphics: Low"},
        {"画质：中", "Graphics: Medium"},
        {"画质：高", "Graphics: High"},
        {"暂停", "Pause"},
        {"继续游戏", "Resume"},
        {"返回主菜单", "Main menu"},
        {"确定要清除全部游戏数据吗？\n存档和设置都会被删除，无法恢复。",
         "Erase all game data?\nSaves and settings are deleted and cannot be recovered."},
    });
}

}  // namespace shell
