/*
 * Builds three pieces of interface as object trees under a given canvas: the settings screen, a
 * quality button for the game view and the pause panel. Each builder registers its texts, creates
 * the objects, hands a logic component what it works with and connects widget events to that
 * component's methods. BuildSettingsScreen has to run before BuildGraphicsButton, which wires
 * itself to the toggles and the controller it returned. The settings panel and the pause panel are
 * left inactive, so they appear only once something activates them.
 */
#include "shell/settings/SettingsScreens.h"

#include <cstdio>

#include "engine/input/InputCapture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/GraphicsToggle.h"
#include "shell/settings/PausePanel.h"
#include "shell/settings/SettingsController.h"
#include "shell/settings/SettingsRows.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew {
namespace {

using namespace uib;

std::string OneDecimal(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

using namespace uib;

SettingsScreen BuildSettingsScreen(Scene& scene, GameObject* canvas, Camera* gameCamera) {
    const ui::Style& st = ui::style();
    shell::RegisterSettingsTexts();
    SettingsScreen out;
    GameObject* host = Stretched(scene, "Settings", canvas);
    // The controller sits on the outer object and the widgets under the panel, its child. Closing
    // the screen deactivates the panel alone, which leaves the controller's object active.
    auto* c = host->AddComponent<shell::SettingsController>();
    out.controller = c;
    out.root = host;
    // Without a camera the controller's handle keeps its default value.
    if (gameCamera) c->gameCamera = gameCamera->handle<Camera>();

    GameObject* panel = Stretched(scene, "Settings Panel", host);
    out.panel = panel;
    c->settingsPanel = panel->handle();
    using namespace shell::SettingsGrid;
    GameObject* window = DialogWindow(scene, panel, {kWindowWidth, kWindowHeight});
    Label(Box(scene, "Title", window, {0.5f, 1}, {600, 72}, {0, -16}), "设置", 44, ui::TextAnchor::MiddleCenter, kHeading);

    // rows on one grid: a caption on the left, the choices on the right
    GameObject* sound = shell::SettingsRow(scene, window, "Sound", "声音", 0);
    auto* soundGroup = sound->AddComponent<ui::ToggleGroup>();
    out.soundOn = shell::RowSegment(scene, sound, "Sound On", "开", 0, soundGroup);
    out.soundOff = shell::RowSegment(scene, sound, "Sound Off", "关", 1, soundGroup);

    GameObject* quality = shell::SettingsRow(scene, window, "Quality", "画质", 1);
    auto* levelGroup = quality->AddComponent<ui::ToggleGroup>();
    const char* levelNames[3] = {"低", "中", "高"};
    const char* levelObjects[3] = {"Low", "Medium", "High"};
    // The index is the slot, the caption and the place in out.levels at once. BuildGraphicsButton
    // pairs its buttons with these toggles by the same index, so the order low, medium, high has
    // to match there.
    for (int i = 0; i < 3; ++i) out.levels[i] = shell::RowSegment(scene, quality, levelObjects[i], levelNames[i], i, levelGroup);

    // Row 2 is skipped here because BuildOptionRows puts the language in it. On the grid, row 3
    // starts at -100 - 76 * 3 = -328.
    GameObject* look = shell::SettingsRow(scene, window, "Sensitivity", "灵敏度", 3);
    const float choicesX = kChoicesX, captionX = kCaptionX, rowH = kRowHeight;
    // Positions inside a row count from the row's left edge, hence choicesX - captionX: 320 - 50 =
    // 270. The slider then ends at 270 + 440 = 710, and the value label at 270 + 456 = 726 leaves
    // a gap of 16.
    GameObject* sliderObject = Box(scene, "Slider", look, {0, 0.5f}, {kSliderWidth, 56}, {choicesX - captionX, 0});
    out.sensitivity = sliderObject->AddComponent<ui::Slider>();
    out.sensitivity->SetRange(0.5f, 5.0f);
    // The range is set before the stored value goes in, and the label below reads the value back
    // from the slider, so both show the same number from the start.
    out.sensitivity->SetValueWithoutNotify(Serialization::GetSensitivity());
    ui::Text* value = Label(Box(scene, "Value", look, {0, 0.5f}, {90, rowH}, {choicesX - captionX + 456, 0}),
                            OneDecimal(out.sensitivity->value()), 28, ui::TextAnchor::MiddleLeft);
    // the language (row 2), the look's inversion and field of view (rows 4 and 5), the controls
    shell::BuildOptionRows(scene, panel, window, 2, 4, 5, -320);

    // The bottom buttons reach 24 + 76 = 100 units up, to 560 below the window's top. Row 5 ends
    // at 480 + 72 = 552, so a row 6, starting at 556, would run into them.
    ui::Button* erase = MakeButton(scene, window, "Erase Data", "清除数据", kDanger, {0.5f, 0}, {280, 76}, {0, 24});
    ui::Button* close = MakeButton(scene, window, "Close", "关闭", st.button, {0.5f, 0}, {280, 76}, {320, 24});

    c->soundOn = out.soundOn->handle<ui::Toggle>();
    c->soundOff = out.soundOff->handle<ui::Toggle>();
    c->lowQuality = out.levels[0]->handle<ui::Toggle>();
    c->mediumQuality = out.levels[1]->handle<ui::Toggle>();
    c->highQuality = out.levels[2]->handle<ui::Toggle>();
    c->sensitivitySlider = out.sensitivity->handle<ui::Slider>();

    // what the screen's widgets call; soundOff needs nothing, its group reports soundOn going off
    out.soundOn->onValueChanged.AddListener([c](bool on) { c->ToggleSound(on); });
    out.levels[0]->onValueChanged.AddListener([c](bool on) { c->ToggleLow(on); });
    out.levels[1]->onValueChanged.AddListener([c](bool on) { c->ToggleMedium(on); });
    out.levels[2]->onValueChanged.AddListener([c](bool on) { c->ToggleHigh(on); });
    // The label is not bound to the slider: this listener rewrites its text on each reported
    // change, next to passing the change on to the controller.
    out.sensitivity->onValueChanged.AddListener([c, value](float v) {
        c->SetSensitivity();
        value->text = OneDecimal(v);
    });
    erase->onClick.AddListener([c] { c->Zhuxiao(); });
    close->onClick.AddListener([panel] { panel->SetActive(false); });
    panel->SetActive(false);
    return out;
}

// Stacks three buttons of the same size in one place, with one active at a time. The settings must
// come from BuildSettingsScreen, since the toggles and the controller are dereferenced without a
// null check.
shell::GraphicsToggle* BuildGraphicsButton(Scene& scene, GameObject* canvas, const SettingsScreen& settings) {
    shell::RegisterSettingsTexts();
    GameObject* go = Box(scene, "Graphics Button", canvas, {1, 1}, {200, 76}, {-24, -24});
    auto* g = go->AddComponent<shell::GraphicsToggle>();
    const char* texts[3] = {"画质：低", "画质：中", "画质：高"};
    const char* names[3] = {"Low Button", "Medium Button", "High Button"};
    ui::Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = MakeButton(scene, go, names[i], texts[i], Vector4(0.1f, 0.1f, 0.12f, 0.7f), {0.5f, 0.5f}, {200, 76}, {0, 0});
        // Only the medium button starts out active; the other two are created hidden behind the
        // same spot.
        buttons[i]->gameObject()->SetActive(i == 1);
    }
    g->lowButton = buttons[0]->gameObject()->handle();
    g->mediumButton = buttons[1]->gameObject()->handle();
    g->highButton = buttons[2]->gameObject()->handle();
    g->lowToggle = settings.levels[0]->handle<ui::Toggle>();
    g->mediumToggle = settings.levels[1]->handle<ui::Toggle>();
    g->highToggle = settings.levels[2]->handle<ui::Toggle>();
    g->settingsController = settings.controller->handle<shell::SettingsController>();
    buttons[0]->onClick.AddListener([g] { g->ClickLow(); });
    buttons[1]->onClick.AddListener([g] { g->ClickMedium(); });
    buttons[2]->onClick.AddListener([g] { g->ClickHigh(); });
    return g;
}

shell::PausePanel* BuildPausePanel(Scene& scene, GameObject* canvas, const std::string& firstSceneName) {
    const ui::Style& st = ui::style();
    shell::RegisterSettingsTexts();
    shell::RegisterPauseTexts();
    GameObject* panel = Stretched(scene, "Pause Panel", canvas);
    // The logic and the input capture are both components of the panel itself, so activating or
    // deactivating that one object switches them together with the picture.
    auto* pause = panel->AddComponent<shell::PausePanel>();
    pause->firstSceneName = firstSceneName;
    // while it shows the game holds still and reads no input (PausePanel)
    panel->AddComponent<InputCapture>();
    GameObject* window = DialogWindow(scene, panel, {560, 560});
    Label(Box(scene, "Title", window, {0.5f, 1}, {400, 72}, {0, -24}), "暂停", 44, ui::TextAnchor::MiddleCenter, kHeading);
    // The four buttons are 90 units apart and 76 high, which leaves gaps of 14.
    ui::Button* resume = MakeButton(scene, window, "Resume", "继续游戏", st.button, {0.5f, 0.5f}, {360, 76}, {0, 100});
    ui::Button* settings = MakeButton(scene, window, "Pause Settings", "设置", kSecondary, {0.5f, 0.5f}, {360, 76}, {0, 10});
    ui::Button* menu = MakeButton(scene, window, "Main Menu", "返回主菜单", kSecondary, {0.5f, 0.5f}, {360, 76}, {0, -80});
    ui::Button* quit = MakeButton(scene, window, "Quit", "退出游戏", kDanger, {0.5f, 0.5f}, {360, 76}, {0, -170});
    resume->onClick.AddListener([panel] { panel->SetActive(false); });
    settings->onClick.AddListener([pause] { pause->OpenSettings(); });
    menu->onClick.AddListener([pause] { pause->MainMenu(); });
    quit->onClick.AddListener([pause] { pause->Quit(); });
    panel->SetActive(false);
    return pause;
}

}  // namespace ew
