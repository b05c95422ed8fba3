// The dimming panel of the tutorial's lessons: it darkens the whole screen except the rectangle
// of one lit control, which it frames with its hint graphic. The lit control is the real one
// (the menu button, a quick-bar slot, the creature panel's love button...): the panel lies on the
// tutorial's canvas over the game's canvas and leaves a hole where that control is, so the
// player sees and taps the control itself, and a tap anywhere else lands on the dark panel.
//
// The hole follows the control every frame (the block menu scrolls, the creature panel comes and
// goes). A lit control that is not shown leaves no hole: the whole screen stays dark until it
// appears. Both canvases must share their reference resolution and scaling, since the control's
// rectangle is read in its canvas's space and used in this panel's.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class GameObject;
namespace ui {
class RectTransform;
}

class TutorialDimmer : public Component {
public:
    // The four dark strips around the hole (below, above, left, right) and the frame around it;
    // made by the scene, children of this panel's object.
    Handle<ui::RectTransform> below, above, left, right, frame;
    float margin = 8;  // canvas units of light around the control

    // Lights `control` (none: the whole screen is dark).
    void Light(GameObject* control);
    GameObject* lit() const { return lit_.Get(); }
    // Whether a hole is open now: the lit control is shown.
    bool holeOpen() const { return holeOpen_; }

    void LateUpdate() override;
    // Lays the strips out for the lit control's present place.
    void Follow();

private:
    Handle<GameObject> lit_;
    bool holeOpen_ = false;
};

}  // namespace ew
