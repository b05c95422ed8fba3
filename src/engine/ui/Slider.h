// A value between `minValue` and `maxValue`, set by pressing or dragging along the widget.
// Values are clamped (and rounded with `wholeNumbers`); a change reports the new value.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace ew::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
const char* SliderDirectionName(SliderDirection d);

class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    unsigned eventCaps() const override { return Selectable::eventCaps() | kDrag; }
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void EmitDraw(DrawContext& ctx) const override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(const Vector2& pixel);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace ew::ui
