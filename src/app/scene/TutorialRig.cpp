// The tutorial's objects in the game scene and their wiring (TutorialRig.h).
#include "app/scene/TutorialRig.h"

#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "inventory/InventoryController.h"
#include "player/MoxFirstPersonController.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialDimmer.h"

namespace ew::app {
namespace {

using namespace uib;
using States = Tutorial::TutorialStates;

// Builds the tutorial's layer on the game canvas, with its own touch controls, dimming panels,
// happiness bar, lesson line and banner, and connects it to a Tutorial component. Controls that
// belong to other screens are looked up by object name with FindUnder, so those screens have to
// exist on the canvas first and keep their names. When the tutorial enters a state, its callback
// asks LessonText for the line and shows or hides the lesson box. The way back in is a button
// added beside the settings screen's erase button.
const Vector4 kShade{0.02f, 0.03f, 0.05f, 0.68f};
const Vector4 kLight{1, 0.86f, 0.45f, 1};

// The lesson's line for each state; none for the states without a lesson.
const char* LessonText(States state) {
    // The strings returned here are also the keys in RegisterTexts, so a changed line has to be
    // changed in both places to keep its English text.
    switch (state) {
        case States::Movement:
            return "拖动左下角的摇杆走一走 (键盘: W A S D)";
        case States::Camera:
            return "按住屏幕右边拖动, 四处看看 (或移动鼠标)";
        case States::Jump:
            return "点跳, 跳起来 (空格键)";
        case States::Menu:
            return "点方块按钮, 打开方块菜单 (E 键)";
        case States::SelectMenuBlock:
            return "选一个方块";
        case States::SelectInventoryBlock:
            return "在快捷栏里点这个方块, 拿在手上 (数字键 1)";
        case States::PlaceBlock:
            return "点放置, 把方块放下 (鼠标右键)";
        case States::RemoveBlock:
            return "点挖, 把方块挖掉 (鼠标左键)";
        case States::SelectDragon:
            return "在飞龙页里选一条飞龙";
        case States::Happiness:
            return "点喜爱, 让飞龙开心";
        case States::HappinessBar:
            return "飞龙越来越开心了!";
        case States::Ride:
            return "点骑乘, 骑上你的飞龙";
        default:
            // Null means there is no lesson; the callback in BuildTutorial hides the whole lesson
            // box for it.
            return nullptr;
    }
}

// Covers the lesson lines as well as the hints, captions and buttons made further down. Each key
// has to equal the text used there exactly, spaces and punctuation included.
void RegisterTexts() {
    texts::Register({{"拖动左下角的摇杆走一走 (键盘: W A S D)", "Drag the stick at the bottom left to walk (keyboard: W A S D)"},
                     {"按住屏幕右边拖动, 四处看看 (或移动鼠标)", "Hold and drag on the right of the screen to look around (or move the mouse)"},
                     {"点跳, 跳起来 (空格键)", "Tap Jump to jump (Space)"},
                     {"点方块按钮, 打开方块菜单 (E 键)", "Tap the Blocks button to open the block menu (E)"},
                     {"选一个方块", "Choose a block"},
                     {"在快捷栏里点这个方块, 拿在手上 (数字键 1)", "Tap the block in the quick bar to hold it (key 1)"},
                     {"点放置, 把方块放下 (鼠标右键)", "Tap Place to put the block down (right mouse button)"},
                     {"点挖, 把方块挖掉 (鼠标左键)", "Tap Dig to take the block away (left mouse button)"},
                     {"在飞龙页里选一条飞龙", "Choose a dragon on the dragons page"},
                     {"点喜爱, 让飞龙开心", "Tap Love to make the dragon happy"},
                     {"飞龙越来越开心了!", "The dragon grows happier!"},
                     {"点骑乘, 骑上你的飞龙", "Tap Ride to get on your dragon"},
                     {"教程完成!", "Tutorial complete!"},
                     {"跳过教程", "Leave tutorial"},
                     {"再看一次教程", "Tutorial again"},
                     {"开心", "Happy"},
                     {"点这里", "Tap here"},
                     {"拖动这里", "Drag here"}});
}

// The first object of that name under `root` (itself included), shown or not.
GameObject* FindUnder(GameObject* root, std::string_view name) {
    // Accepting null lets one search feed the next: the erase button is looked up under a settings
    // panel that may not have been found.
    if (!root)
        return nullptr;
    if (root->name == name)
        return root;
    // Depth first in child order: a whole branch is searched before the next sibling. If two
    // objects share a name, the one reached first wins, so names looked up this way should be
    // unique on the canvas.
    for (Transform* child : root->transform().children()) {
        if (GameObject* found = FindUnder(child->gameObject(), name))
            return found;
    }
    return nullptr;
}

// Sets only the colour and whether the strip takes taps. It gets no size or position here, and the
// rect is returned so that the dimmer can hold on to it.
ui::RectTransform* Strip(Scene& s, const char* name, GameObject* parent, Vector4 color, bool catchesTaps) {
    GameObject* go = ui::CreateUiObject(s, name, parent);
    Fill(go, color)->raycastTarget = catchesTaps;
    return go->GetComponent<ui::RectTransform>();
}

// A dimming panel over the whole screen: four dark strips that take every tap around the hole,
// and a frame of four thin edges around it that lets taps through to the lit control.
TutorialDimmer* Dimmer(Scene& s, const char* name, GameObject* parent) {
    GameObject* go = Stretched(s, name, parent);
    auto* dimmer = go->AddComponent<TutorialDimmer>();
    // The four strips surround the hole and leave it uncovered, so a tap there meets no strip. The
    // dimmer keeps handles to them, not plain pointers.
    dimmer->below = Strip(s, "Below", go, kShade, true)->handle<ui::RectTransform>();
    dimmer->above = Strip(s, "Above", go, kShade, true)->handle<ui::RectTransform>();
    dimmer->left = Strip(s, "Left", go, kShade, true)->handle<ui::RectTransform>();
    dimmer->right = Strip(s, "Right", go, kShade, true)->handle<ui::RectTransform>();
    GameObject* frame = ui::CreateUiObject(s, "Frame", go);
    // Carries the same tag as the hints on the touch controls, so whatever looks for that tag
    // finds the frame too.
    frame->tag = std::string(Tutorial::kHintTag);
    constexpr float kEdge = 4;
    // One row for each edge, in the order bottom, top, left, right. The anchors stretch an edge
    // along its side and the size gives its thickness: around a hole of 200 by 80, the bottom edge
    // is 200 by 4 and the left one 4 by 80.
    const Vector2 anchors[4][2] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    const Vector2 sizes[4] = {{0, kEdge}, {0, kEdge}, {kEdge, 0}, {kEdge, 0}};
    for (int i = 0; i < 4; ++i) {
        GameObject* edge = ui::CreateUiObject(s, "Edge", frame);
        auto* rt = edge->GetComponent<ui::RectTransform>();
        rt->anchorMin = anchors[i][0];
        rt->anchorMax = anchors[i][1];
        rt->sizeDelta = sizes[i];
        // The edges lie at the lit control's border and must not take taps meant for it.
        Fill(edge, kLight)->raycastTarget = false;
    }
    dimmer->frame = frame->GetComponent<ui::RectTransform>()->handle<ui::RectTransform>();
    go->SetActive(false);
    return dimmer;
}

// A hint along the top inside a touch control of the lessons (inside, so it shows in the lit
// hole), hidden with the control's hints.
void Hint(Scene& s, GameObject* control, const char* text) {
    GameObject* hint = Box(s, "Hint", control, {0.5f, 1}, {160, 34}, {0, -20});
    // The tag marks it as a hint, so it can be found and hidden apart from the control it sits in.
    hint->tag = std::string(Tutorial::kHintTag);
    // The label lies over part of the control, so it lets taps through; otherwise a tap on "Tap
    // here" itself would do nothing.
    Label(hint, text, 22, ui::TextAnchor::MiddleCenter, kLight)->raycastTarget = false;
}

}  // namespace

// Call it once the block menu and the other screens are on the canvas, because the lookups by name
// run here, a single time. The canvas object has to carry a ui::Canvas, which the touch controls
// are built on.
TutorialRig BuildTutorial(Scene& s, GameObject* hud, const TutorialWiring& w) {
    RegisterTexts();
    TutorialRig rig;
    rig.screens = Stretched(s, "Tutorial", hud);

    // the tutorial's own touch controls, each shown by its lesson
    rig.controls = BuildTouchControls(s, hud->GetComponent<ui::Canvas>(), true);
    rig.controls.root->name = "Tutorial Touch Controls";
    // Moved under the tutorial's own layer, so hiding that layer hides these controls with it.
    rig.controls.root->transform().SetParent(&rig.screens->transform(), false);
    // Hides the controls one by one and leaves their root active, so that a lesson can show a
    // single control without the others.
    for (Transform* child : rig.controls.root->transform().children())
        child->gameObject()->SetActive(false);
    Hint(s, rig.controls.stick, "拖动这里");
    // The look pad gets no hint; only the stick and these three buttons do.
    for (GameObject* control : {rig.controls.jump, rig.controls.place, rig.controls.dig})
        Hint(s, control, "点这里");

    // Child order decides what covers what. The dimmers come after the touch controls, so they
    // darken them, and before the lesson, banner and leave button, which stay bright and can be
    // pressed.
    TutorialDimmer* controlsDark = Dimmer(s, "Controls Dark Panel", rig.screens);
    TutorialDimmer* menuDark = Dimmer(s, "Inventory Dark Panel", rig.screens);

    // the happiness display of the dragon lessons: a bar that fills while it shows
    GameObject* happiness = Box(s, "Tutorial Happiness", rig.screens, {0.5f, 0}, {420, 56}, {0, 170});
    Fill(happiness, Vector4(0.1f, 0.11f, 0.14f, 0.9f), 10);
    Label(Box(s, "Caption", happiness, {0, 0.5f}, {90, 56}, {50, 0}), "开心", 24)->raycastTarget = false;
    GameObject* track = Box(s, "Track", happiness, {0, 0.5f}, {300, 24}, {250, 0});
    Fill(track, Vector4(0.25f, 0.26f, 0.3f, 1), 6)->raycastTarget = false;
    GameObject* fill = ui::CreateUiObject(s, "Fill", track);
    auto* fillRect = fill->GetComponent<ui::RectTransform>();
    // Both x anchors are 0 and the offsets are zero, so the bar starts with no width but the
    // track's full height. Its length follows anchorMax.x as a share of the track: 0.5 would give
    // 150 of the 300 units.
    fillRect->anchorMin = Vector2(0, 0);
    fillRect->anchorMax = Vector2(0, 1);
    fillRect->SetOffsets(Vector2(0), Vector2(0));
    Fill(fill, Vector4(0.95f, 0.38f, 0.5f, 1), 6)->raycastTarget = false;
    happiness->SetActive(false);

    // the lesson's line under the top row of buttons (over the open menu's tabs, never over its
    // entries), the way out in the bottom right corner clear of the touch controls, and the
    // banner; all over the dimming panels
    // at the very top: clear of the block menu's tabs, over the passing F1 hint
    GameObject* lessonBox = Box(s, "Lesson", rig.screens, {0.5f, 1}, {600, 52}, {0, -4});
    // The line lies over the open menu's tabs, so neither its box nor its text may take taps, or
    // the tabs beneath could not be pressed.
    Fill(lessonBox, Vector4(0.08f, 0.09f, 0.12f, 0.9f), 12)->raycastTarget = false;
    rig.lesson = Label(lessonBox, "", 24, ui::TextAnchor::MiddleCenter, kLight);
    rig.lesson->raycastTarget = false;
    GameObject* banner = Box(s, "Tutorial Complete", rig.screens, {0.5f, 0.5f}, {560, 120}, {0, 80});
    Fill(banner, Vector4(0.08f, 0.09f, 0.12f, 0.92f), 16)->raycastTarget = false;
    Label(banner, "教程完成!", 48, ui::TextAnchor::MiddleCenter, kLight)->raycastTarget = false;
    banner->SetActive(false);
    // Made after the dimmers, so their strips don't swallow its taps and the tutorial can be left
    // during a dimmed lesson.
    rig.leave = MakeButton(s, rig.screens, "Leave Tutorial", "跳过教程", kSecondary, {1, 0}, {170, 48}, {-95, 28});

    // The component sits on an object outside the canvas, so it stays active when the canvas or
    // the tutorial's layer is hidden.
    GameObject* root = s.CreateObject("Tutorial");
    auto* t = root->AddComponent<Tutorial>();
    rig.tutorial = t;
    t->playerControls = w.playerControls;
    // This is the whole game canvas, while tutorialCanvas is just the tutorial's layer inside it;
    // hiding the first hides the second as well.
    t->screenSpaceCanvas = hud;
    t->tutorialPlayerControls = rig.controls.root;
    t->tutorialCanvas = rig.screens;
    // The same object as tutorialPlayerControls, so showing or hiding it through one field changes
    // what the other sees.
    t->touchControlsPanel = rig.controls.root;
    t->controlsDarkPanel = controlsDark;
    t->inventoryDarkPanel = menuDark;
    t->dPad = rig.controls.stick;
    t->cameraPad = rig.controls.lookPad;
    t->jumpButton = rig.controls.jump;
    t->placeButton = rig.controls.place;
    t->digButton = rig.controls.dig;
    // A name that isn't found leaves the field null. "Quick Bar", "Slot 1" and "InventoryButton"
    // are given by BuildInventory, so renaming them there breaks the link without a compile error.
    t->quickBar = FindUnder(hud, "Quick Bar");
    t->quickBarButtonOne = FindUnder(hud, "Slot 1");
    t->inventory = w.inventory;
    t->menuSelect = FindUnder(hud, "InventoryButton");
    // The test comes first because GetComponent can't be called on a missing tab; the toggle field
    // then keeps its default. The name is "Tab " followed by the block menu's own tab title.
    if (GameObject* tab = FindUnder(hud, "Tab 基础"))
        t->blockToggle = tab->GetComponent<ui::Toggle>();
    if (GameObject* tab = FindUnder(hud, "Tab 飞龙"))
        t->dragonToggle = tab->GetComponent<ui::Toggle>();
    t->completedTutorial = banner;
    t->loveButton = FindUnder(hud, "PonyLove");
    t->rideButton = FindUnder(hud, "PonyMount");
    t->happiness = happiness;
    t->happinessFill = fillRect;
    t->creatureManager = w.creatures;
    t->player = w.player.firstPerson;
    t->blockHolder = w.player.blockHolder;
    t->mainCamera = w.player.camera;
    t->inputController = w.player.input;
    t->startsForNewPlayer = w.startsForNewPlayer;
    // Copied into locals for the callback, which runs long after this function has returned and
    // its rig is gone; a reference to the rig would dangle.
    ui::Text* lesson = rig.lesson;
    GameObject* lessonObject = lessonBox;
    t->onStateEntered = [lesson, lessonObject](States state) {
        const char* text = LessonText(state);
        // The label sits on this box, so hiding it removes text and background together. A later
        // state with a lesson shows it again before the new line is set.
        lessonObject->SetActive(text != nullptr);
        if (text)
            SetLocalizedText(lesson, text);
    };
    rig.leave->onClick.AddListener([t] { t->Leave(); });

    // the settings screen's entry: close the screen and run both sequences again
    GameObject* settings = FindUnder(hud, "Settings Panel");
    GameObject* erase = FindUnder(settings, "Erase Data");
    // If the erase button was found, the settings panel was too, as the search began there, so the
    // listener below can use it unchecked. Without the button or its parent no "again" button is
    // made.
    if (erase && erase->transform().parent()) {
        rig.again = MakeButton(s, erase->transform().parent()->gameObject(), "Tutorial Again", "再看一次教程",
                               kSecondary, {0.5f, 0}, {280, 76}, {-320, 24});
        rig.again->onClick.AddListener([t, settings] {
            // The screen is hidden before the restart, so the first lesson isn't covered by it.
            settings->SetActive(false);
            t->StartAgain();
        });
    }
    return rig;
}

}  // namespace ew::app
