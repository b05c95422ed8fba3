/*
 * Builds interface objects in layers: an object is created under its parent and placed or
 * stretched, then images, text and controls are added to it as components. The larger builders are
 * made of the smaller ones, so a button is a box with a fill, a control and a stretched child
 * holding the label. Font size, rounding and several colours are read from the shared style at
 * build time. No state is kept here between calls.
 */
#include "shell/ui/UiBuilders.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew::uib {
namespace {

// The game writes its texts in Chinese: a text with anything beyond ASCII, or one the tables know,
// is shown in the player's language. Numbers and names stay as they are.
bool IsGameText(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    // Plain ASCII counts only if it is registered at this moment, so a feature's table must be in
    // place before its labels are built. "12" with no entry stays a fixed text.
    return texts::HasEnglish(text);
}

}  // namespace

// The rectangle is used without a null check: this relies on CreateUiObject giving every object a
// RectTransform.
GameObject* Box(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                Vector2 position) {
    GameObject* go = ui::CreateUiObject(scene, name, parent);
    go->GetComponent<ui::RectTransform>()->Place(anchor, size, position);
    return go;
}

GameObject* Stretched(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* go = ui::CreateUiObject(scene, name, parent);
    go->GetComponent<ui::RectTransform>()->Stretch();
    return go;
}

ui::Image* Fill(GameObject* go, Vector4 color, float radius) {
    auto* image = go->AddComponent<ui::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

ui::Text* Label(GameObject* go, const std::string& text, int size, ui::TextAnchor align, Vector4 color) {
    auto* label = go->AddComponent<ui::Text>();
    label->text = text;
    // Only game texts get the component that follows the language. Text that code rewrites later,
    // such as a counter, should start empty or as unregistered ASCII, so that nothing else sets
    // it.
    if (IsGameText(text)) SetLocalizedText(label, text);
    label->fontSize = size;
    label->alignment = align;
    label->color = color;
    return label;
}

ui::Button* MakeButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vector4 color,
                       Vector2 anchor, Vector2 size, Vector2 position) {
    GameObject* go = Box(scene, name, parent, anchor, size, position);
    Fill(go, color, ui::style().rounding);
    auto* button = go->AddComponent<ui::Button>();
    Label(Stretched(scene, "Label", go), text, ui::style().fontSize, ui::TextAnchor::MiddleCenter, ui::style().buttonText);
    return button;
}

ui::Toggle* MakeSegment(Scene& scene, GameObject* parent, const std::string& name, const std::string& text,
                        Vector2 anchor, Vector2 size, Vector2 position, ui::ToggleGroup* group) {
    const ui::Style& st = ui::style();
    GameObject* go = Box(scene, name, parent, anchor, size, position);
    Fill(go, st.track, st.rounding);
    auto* toggle = go->AddComponent<ui::Toggle>();
    // The accent fill is a child of its own over the whole cell, handed to the toggle as its
    // graphic. The dark track on the parent stays whatever the toggle's state.
    toggle->SetGraphic(Fill(Stretched(scene, "Checkmark", go), st.accent, st.rounding));
    Label(Stretched(scene, "Label", go), text, st.fontSize, ui::TextAnchor::MiddleCenter, st.buttonText);
    toggle->SetGroup(group);
    return toggle;
}

GameObject* DialogWindow(Scene& scene, GameObject* panel, Vector2 size) {
    // The dimming covers just the panel's own rectangle, so the caller must already have stretched
    // the panel over the screen.
    Fill(panel, kDim);
    GameObject* window = Box(scene, "Window", panel, {0.5f, 0.5f}, size);
    Fill(window, ui::style().panel, ui::style().rounding * 2);
    return window;
}

}  // namespace ew::uib
