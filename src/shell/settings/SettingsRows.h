// The rows of the settings screen, and the ones this game adds to the three of its design: the
// language, an inverted look and the field of view, and the button that opens the controls
// screen. The screen lays its rows out on one grid (SettingsGrid) so that all of them line up.
#pragma once

#include <string>

#include "shell/settings/ControlsScreen.h"

namespace ew {
class GameObject;
class Scene;
namespace ui {
class Button;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace ew

namespace shell {

// The settings window and its grid of rows (canvas units of the 1280 x 720 reference).
namespace SettingsGrid {
inline constexpr float kWindowWidth = 1000;
inline constexpr float kWindowHeight = 660;
inline constexpr float kCaptionX = 50;  // a row's left edge, where its caption starts
inline constexpr float kCaptionWidth = 260;
inline constexpr float kChoicesX = 320;  // where its choices start
inline constexpr float kRowHeight = 72;
inline constexpr float kSegmentWidth = 160;
inline constexpr float kSegmentHeight = 60;
inline constexpr float kSegmentStep = 172;
inline constexpr float kSliderWidth = 440;
// The top of row `index` (0 first) below the window's top edge.
inline float RowY(int index) {
    return -100.0f - 76.0f * static_cast<float>(index);
}
}  // namespace SettingsGrid

// One row: its caption on the left; the choices go into the returned object from
// kChoicesX - kCaptionX on.
ew::GameObject* SettingsRow(ew::Scene& scene, ew::GameObject* window, const std::string& name,
                            const std::string& caption, int index);
// A segment of a row of choices, `slot` places from the left.
ew::ui::Toggle* RowSegment(ew::Scene& scene, ew::GameObject* row, const std::string& name, const std::string& text,
                           int slot, ew::ui::ToggleGroup* group);

struct OptionRows {
    ew::ui::Toggle* chinese = nullptr;
    ew::ui::Toggle* english = nullptr;
    ew::ui::Toggle* invertOn = nullptr;
    ew::ui::Toggle* invertOff = nullptr;
    ew::ui::Slider* fieldOfView = nullptr;
    ew::ui::Text* fieldOfViewValue = nullptr;
    ew::ui::Button* controlsButton = nullptr;
    ControlsScreen controls;
};

// The language row, the invert-look and field-of-view rows (at the grid rows given), the controls
// button at the window's bottom (`buttonX` from its centre) and the controls screen over `panel`.
// The widgets show the stored values each time the panel opens and store a change at once.
OptionRows BuildOptionRows(ew::Scene& scene, ew::GameObject* panel, ew::GameObject* window, int languageRow,
                           int invertRow, int fieldOfViewRow, float buttonX);

// The English texts of the settings screen, the graphics button and the pause panel.
void RegisterSettingsTexts();

}  // namespace shell
