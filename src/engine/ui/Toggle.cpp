// Toggles and toggle groups.
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Style.h"

namespace ew::ui {

// Keeps an on/off state and, inside a group, turns the other members off when one goes on. A click
// or a setter call ends in Set, which changes the state, lets the group switch the others off and
// then reports the change. Toggle and group refer to each other through handles, whose Get() is
// tested for null before use. A toggle that is already on when it joins a group turns the others
// off without events.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get())
        old->Unregister(this);
    group_ = group ? group->handle<ToggleGroup>() : Handle<ToggleGroup>();
    if (group) {
        group->Register(this);
        if (isOn_)
            group->NotifyToggleOn(this, false);
    }
}

ToggleGroup* Toggle::group() const {
    return group_.Get();
}

void Toggle::SetGraphic(Graphic* checkmark) {
    graphic_ = checkmark ? checkmark->handle<Graphic>() : Handle<Graphic>();
}

Graphic* Toggle::graphic() const {
    return graphic_.Get();
}

// isOn_ changes before the group is told, and this toggle's own event comes last. With A on and B
// clicked, B becomes on, A goes off and reports false, then B reports true.
void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.Get();
    // the last toggle on in a group that may not be empty stays on
    if (!on && isOn_ && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : g->toggles())
            othersOn = othersOn || (t != this && t->isOn_);
        if (!othersOn)
            return;
    }
    if (on == isOn_)
        return;
    isOn_ = on;
    if (on && g)
        g->NotifyToggleOn(this, notify);
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEvent& e) {
    if (e.button == 0 && IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get())
        g->Unregister(this);
}

void Toggle::EmitDraw(DrawContext& ctx) const {
    if (!DrawsOwnLook() || graphic())
        return;
    // a rounded switch at the left of the rect, as tall as the rect
    const Style& st = style();
    float h = ctx.rect.height;
    // Example: a 100 x 20 rect gives a track 36 wide, a pad of 2 and a knob of 16. The knob starts
    // at x + 2 when off and at x + 18 when on.
    float w = std::min(ctx.rect.width, h * 1.8f);
    Rect track{ctx.rect.x, ctx.rect.y, w, h};
    DrawCommand c;
    c.op = DrawOp::FillRect;
    c.rect = track;
    c.rounding = h * 0.5f;
    c.color = (isOn_ ? st.accent : st.track) * CurrentTint();
    ctx.Add(c);
    float pad = h * 0.1f;
    float d = h - 2 * pad;
    DrawCommand knob;
    knob.op = DrawOp::FillCircle;
    knob.rect = Rect{isOn_ ? track.x + w - pad - d : track.x + pad, track.y + pad, d, d};
    knob.color = st.knob * CurrentTint();
    ctx.Add(knob);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles()) {
        if (t->isOn())
            return true;
    }
    return false;
}

// Builds a new vector without the null handles, so a callback that adds or removes members does
// not disturb a loop over the result.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_) {
        if (Toggle* t = h.Get())
            out.push_back(t);
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Lifts the keep-one-on rule in Set during the loop; otherwise the last toggle could stay on.
    allowSwitchOff = true;
    for (Toggle* t : toggles())
        t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::Register(Toggle* t) {
    for (const auto& h : toggles_) {
        if (h.Get() == t)
            return;
    }
    toggles_.push_back(t->handle<Toggle>());
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return h.Get() == nullptr || h.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles()) {
        // Writes isOn_ directly, so the keep-one-on check in Set is not run for the toggles being
        // replaced.
        if (t != on && t->isOn_) {
            t->isOn_ = false;
            if (notify)
                t->onValueChanged.Invoke(false);
        }
    }
}

}  // namespace ew::ui
