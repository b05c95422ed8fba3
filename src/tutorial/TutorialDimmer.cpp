#include "tutorial/TutorialDimmer.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace ew {
namespace {

// Puts a strip (anchored at its parent's lower left, pivot there) over `r`, given in the space
// where the parent's rectangle is `parent`. An empty rectangle gives a strip of no size.
void Cover(ui::RectTransform* strip, const ui::Rect& parent, const ui::Rect& r) {
    if (!strip)
        return;
    strip->anchorMin = Vector2(0, 0);
    strip->anchorMax = Vector2(0, 0);
    strip->pivot = Vector2(0, 0);
    strip->anchoredPosition = Vector2(r.x - parent.x, r.y - parent.y);
    strip->sizeDelta = Vector2(std::max(0.0f, r.width), std::max(0.0f, r.height));
}

ui::Rect Span(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void TutorialDimmer::Light(GameObject* control) {
    lit_ = control ? control->handle() : Handle<GameObject>();
    Follow();
}

void TutorialDimmer::LateUpdate() {
    Follow();
}

void TutorialDimmer::Follow() {
    auto* own = gameObject()->GetComponent<ui::RectTransform>();
    if (!own)
        return;
    const ui::Rect whole = own->canvasRect();
    GameObject* control = lit_.Get();
    auto* target = control && control->activeInHierarchy() ? control->GetComponent<ui::RectTransform>() : nullptr;
    holeOpen_ = target != nullptr;
    if (GameObject* f = frame.Get() ? frame.Get()->gameObject() : nullptr)
        f->SetActive(holeOpen_);
    if (!holeOpen_) {
        Cover(below.Get(), whole, whole);
        for (auto* strip : {above.Get(), left.Get(), right.Get()})
            Cover(strip, whole, ui::Rect{whole.x, whole.y, 0, 0});
        return;
    }
    // the hole: the control and a margin, kept inside the screen; a control in a grid or a
    // scroll view is where its layout puts it now
    if (ui::Canvas* canvas = target->rootCanvas())
        ui::RebuildLayout(*canvas->gameObject());
    const ui::Rect r = target->canvasRect();
    const float x0 = std::clamp(r.x - margin, whole.x, whole.x + whole.width);
    const float y0 = std::clamp(r.y - margin, whole.y, whole.y + whole.height);
    const float x1 = std::clamp(r.x + r.width + margin, x0, whole.x + whole.width);
    const float y1 = std::clamp(r.y + r.height + margin, y0, whole.y + whole.height);
    const float wx1 = whole.x + whole.width, wy1 = whole.y + whole.height;
    Cover(below.Get(), whole, Span(whole.x, whole.y, wx1, y0));
    Cover(above.Get(), whole, Span(whole.x, y1, wx1, wy1));
    Cover(left.Get(), whole, Span(whole.x, y0, x0, y1));
    Cover(right.Get(), whole, Span(x1, y0, wx1, y1));
    Cover(frame.Get(), whole, Span(x0, y0, x1, y1));
}

}  // namespace ew
