/*
 * Builds the touch controls as a tree of UI objects under one root and returns pointers to the
 * parts. Round makes a circular image, Caption fills an element with localized text, and Button
 * joins the two with a TouchButton that carries an input name. Sibling order matters: the look pad
 * comes first and overlaps the buttons, which must stay above it to be pressed. Fire, dismount and
 * finally the root get their visibility once everything exists.
 */
#include "player/TouchControlsRig.h"

#include <string>

#include "engine/input/TouchControls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew {
namespace {

// Light, see-through controls over the world; brighter while pressed or on.
const TouchColors kControlColors{{1, 1, 1, 0.28f}, {1, 0.86f, 0.45f, 0.75f}};
const Vector4 kCaption{0.12f, 0.10f, 0.08f, 0.9f};

// An element whose centre is `centre` away from `anchor` of its parent, with a round image.
GameObject* Round(Scene& s, const char* name, GameObject* parent, Vector2 anchor, float size, Vector2 centre) {
    // The corner radius is half the size, which turns the square into a circle: size 140 gives
    // radius 70. The middle pivot makes `centre` refer to the middle of the element and not to a
    // corner.
    GameObject* go = ui::CreateUiObject(s, name, parent);
    auto* rt = go->GetComponent<ui::RectTransform>();
    rt->Place(anchor, Vector2(size), centre);
    rt->pivot = Vector2(0.5f);
    auto* image = go->AddComponent<ui::Image>();
    image->color = kControlColors.normal;
    image->cornerRadius = size * 0.5f;
    return go;
}

// Stretched over the parent so that centred text lands in the middle of the button. `text` is the
// Chinese string, which is also the key of its translation.
void Caption(Scene& s, GameObject* parent, const char* text, int size) {
    GameObject* go = ui::CreateUiObject(s, "Text", parent);
    go->GetComponent<ui::RectTransform>()->Stretch();
    auto* t = go->AddComponent<ui::Text>();
    SetLocalizedText(t, text);
    t->fontSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = kCaption;
}

GameObject* Button(Scene& s, GameObject* parent, const char* name, const char* input, const char* text, Vector2 anchor,
                   float size, Vector2 centre) {
    GameObject* go = Round(s, name, parent, anchor, size, centre);
    auto* b = go->AddComponent<TouchButton>();
    b->buttonName = input;
    b->colors = kControlColors;
    // The caption scales with the button and the fraction is cut off: size 140 gives 39, 104 gives
    // 29 and 96 gives 26.
    Caption(s, go, text, static_cast<int>(size * 0.28f));
    return go;
}

}  // namespace

TouchControlsRig BuildTouchControls(Scene& s, ui::Canvas* canvas, bool shown) {
    // Registered before the captions below are made, since they use these Chinese strings as keys.
    texts::Register({{"跳", "Jump"}, {"放置", "Place"}, {"挖", "Dig"}, {"喷火", "Fire"}, {"下来", "Get off"},
                     {"方块", "Blocks"}, {"飞翔", "Fly"},
                     // the offer when flying without fly time (PlayerController)
                     {"你想观看视频获得10分钟飞翔时间嘛?", "Would you like to watch a video for 10 minutes of flying?"}});
    TouchControlsRig rig;
    rig.root = ui::CreateUiObject(s, "Touch Controls", canvas->gameObject());
    rig.root->GetComponent<ui::RectTransform>()->Stretch();

    // the look pad first, so every control drawn after it lies on top and gets the touch
    rig.lookPad = ui::CreateUiObject(s, "cameraPad", rig.root);
    auto* padRect = rig.lookPad->GetComponent<ui::RectTransform>();
    // The right 60 percent at full height: on a canvas 1280 wide the pad starts at x = 512. Zero
    // offsets keep its edges on the anchors.
    padRect->anchorMin = Vector2(0.4f, 0);
    padRect->anchorMax = Vector2(1, 1);
    padRect->SetOffsets(Vector2(0), Vector2(0));
    rig.lookPad->AddComponent<ui::Image>()->color = Vector4(0);  // unseen, but catches the touch
    rig.lookPad->AddComponent<TouchLookPad>();

    rig.stick = Round(s, "dPad", rig.root, Vector2(0, 0), 240, Vector2(190, 190));
    GameObject* knob = Round(s, "Knob", rig.stick, Vector2(0.5f), 100, Vector2(0));
    knob->GetComponent<ui::Image>()->color = Vector4(1, 1, 1, 0.55f);
    // The knob is drawn over the stick, so it must let touches through to the TouchStick beneath
    // it.
    knob->GetComponent<ui::Image>()->raycastTarget = false;
    auto* stick = rig.stick->AddComponent<TouchStick>();
    stick->radius = 90;
    stick->knob = knob->GetComponent<ui::RectTransform>()->handle<ui::RectTransform>();
    stick->colors = kControlColors;

    // Offsets count from the bottom right corner, so x is negative: jump at (-130, 130) has its
    // centre at (1150, 130) on a 1280 x 720 canvas.
    const Vector2 br(1, 0);
    rig.jump = Button(s, rig.root, "jumpButton", "Jump", "跳", br, 140, Vector2(-130, 130));
    rig.place = Button(s, rig.root, "placeButton", "Place", "放置", br, 104, Vector2(-300, 110));
    rig.dig = Button(s, rig.root, "digButton", "Dig", "挖", br, 104, Vector2(-130, 300));
    rig.fire = Button(s, rig.root, "fireButton", "Fire", "喷火", br, 104, Vector2(-450, 110));
    rig.dismount = Button(s, rig.root, "dismountButton", "Dismount", "下来", br, 104, Vector2(-450, 260));
    rig.inventory = Button(s, rig.root, "inventoryButton", "Inventory", "方块", Vector2(1, 1), 96, Vector2(-80, -190));

    // Put together by hand because Button would add a TouchButton, while this one needs a
    // TouchToggleButton that holds its state under "Fly".
    rig.fly = Round(s, "flyButton", rig.root, br, 104, Vector2(-300, 270));
    auto* fly = rig.fly->AddComponent<TouchToggleButton>();
    fly->toggleName = "Fly";
    fly->colors = kControlColors;
    Caption(s, rig.fly, "飞翔", 28);

    rig.fire->SetActive(false);
    rig.dismount->SetActive(false);
    rig.root->SetActive(shown);
    return rig;
}

bool TouchControlsWanted(bool touchOption) { return touchOption || DeviceHasTouchScreen(); }

}  // namespace ew
