// An on/off switch, optionally one of a group of which at most one is on (the graphics levels).
// Setting the state from code reports the change like a click does; SetIsOnWithoutNotify does not.
#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace ew::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const;
    // The check mark: shown while on. Without one (and without a graphic of its own) the toggle
    // draws a switch in the toolkit's look.
    void SetGraphic(Graphic* checkmark);
    Graphic* graphic() const;

    unsigned eventCaps() const override { return Selectable::eventCaps() | kPointerClick; }
    void OnPointerClick(PointerEvent& e) override;
    void OnDestroy() override;
    void EmitDraw(DrawContext& ctx) const override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace ew::ui
