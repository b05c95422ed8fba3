/*
 * Assembles the crosshair from four centred images under one root: BuildCrosshair works out the
 * sizes and Bar makes each piece a child of the root, so the order of the calls sets the layering.
 */
#include "player/Crosshair.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ew {
namespace {

void Bar(Scene& scene, GameObject* parent, const char* name, Vector2 size, const Vector4& colour) {
    GameObject* go = ui::CreateUiObject(scene, name, parent);
    go->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, size, {0, 0});
    auto* image = go->AddComponent<ui::Image>();
    image->color = colour;
    image->raycastTarget = false;
}

}  // namespace

GameObject* BuildCrosshair(Scene& scene, GameObject* canvas, const CrosshairLook& look) {
    // The border counts at both ends: the default look gives 24 + 2 * 2 = 28 for the root and the
    // dark bars' length, and 4 + 2 * 2 = 8 for their width.
    const float outer = look.arm + 2 * look.outline;
    GameObject* root = ui::CreateUiObject(scene, "Crosshair", canvas);
    root->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {outer, outer}, {0, 0});
    // both dark bars first, so the white cross lies whole on top of them
    const Vector4 dark(0.05f, 0.05f, 0.07f, 0.75f);
    const Vector4 light(1, 1, 1, 0.95f);
    const float band = look.thickness + 2 * look.outline;
    Bar(scene, root, "Outline Across", {outer, band}, dark);
    Bar(scene, root, "Outline Down", {band, outer}, dark);
    Bar(scene, root, "Across", {look.arm, look.thickness}, light);
    Bar(scene, root, "Down", {look.thickness, look.arm}, light);
    return root;
}

}  // namespace ew
