// Sliders.
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"

namespace ew::ui {

// Keeps a value inside a range and converts between it, a 0..1 fraction and a point along the
// widget. Pointer input passes through SetFromPointer and SetNormalizedValue to Set, the one place
// that limits the value and notifies; drawing reads the fraction back. An upper bound below the
// lower one is raised to it, and the current value is limited again, which may notify.
void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    Set(value_, true);
}

float Slider::Clamp(float v) const {
    v = std::clamp(v, min_, max_);
    // Rounding can leave the range, hence the second clamp: with a maximum of 2.6, 2.6 rounds to 3
    // and returns to 2.6, so a fractional bound can still be the result.
    if (wholeNumbers)
        v = std::clamp(math::Round(v), min_, max_);
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = Clamp(v);
    if (nv == value_)
        return;
    // Stored before notifying, so a listener that reads value() sees the new one.
    value_ = nv;
    if (notify)
        onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as 0.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetFromPointer(const Vector2& pixel) {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenToLocal(pixel, local))
        return;
    Rect r = rt->rect();
    bool horizontalAxis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // In a rect from -100 to 100, x = 50 gives 0.75, or 0.25 after the flip for RightToLeft.
    // Points beyond the ends are limited in SetNormalizedValue.
    float t = horizontalAxis ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                             : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    // The base call records the press, which the tint depends on.
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::EmitDraw(DrawContext& ctx) const {
    if (!DrawsOwnLook())
        return;
    const Style& st = style();
    const Rect& r = ctx.rect;
    bool horizontalAxis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float across = horizontalAxis ? r.height : r.width;
    // The knob is kept within the shorter side, and its centre travels the length less one knob.
    // For 300 by 40 the knob is 36 and the travel 264, so a fraction of 0.5 centres it at 18 + 132
    // = 150.
    float knob = std::min(across, horizontalAxis ? r.width : r.height) * 0.9f;
    float thick = across * 0.3f;
    float t = normalizedValue();
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop)
        t = 1 - t;
    // in draw space y grows downwards, so bottom-to-top runs against it
    Rect track, fill;
    Vector2 knobCentre;
    if (horizontalAxis) {
        float usable = r.width - knob;
        float cx = r.x + knob * 0.5f + usable * t;
        track = Rect{r.x + knob * 0.5f, r.y + (r.height - thick) * 0.5f, usable, thick};
        // The fill runs from the minimum's end of the track to the knob's centre.
        fill = direction == SliderDirection::LeftToRight ? Rect{track.x, track.y, cx - track.x, thick}
                                                         : Rect{cx, track.y, track.x + usable - cx, thick};
        knobCentre = {cx, r.y + r.height * 0.5f};
    } else {
        float usable = r.height - knob;
        float cy = r.y + knob * 0.5f + usable * t;
        track = Rect{r.x + (r.width - thick) * 0.5f, r.y + knob * 0.5f, thick, usable};
        fill = direction == SliderDirection::BottomToTop ? Rect{track.x, cy, thick, track.y + usable - cy}
                                                         : Rect{track.x, track.y, thick, cy - track.y};
        knobCentre = {r.x + r.width * 0.5f, cy};
    }
    Vector4 tint = CurrentTint();
    DrawCommand c;
    c.op = DrawOp::FillRect;
    c.rounding = thick * 0.5f;
    c.rect = track;
    c.color = st.track * tint;
    ctx.Add(c);
    c.rect = fill;
    c.color = st.accent * tint;
    ctx.Add(c);
    DrawCommand k;
    k.op = DrawOp::FillCircle;
    k.rect = Rect{knobCentre.x - knob * 0.5f, knobCentre.y - knob * 0.5f, knob, knob};
    k.color = st.knob * tint;
    ctx.Add(k);
}

}  // namespace ew::ui
