// Small motion and mirroring pieces that screens attach to their elements: a back-and-forth mover,
// a pulsing scale, a wobbling exclamation mark, a spinner, name and text mirrors, a position
// follower, a start velocity, a message popup, a scroll-to-bottom action and a keyboard template
// browser. Each runs by itself from its tuning fields; the timed ones are routines that advance
// once a frame, so stopping the component's routines freezes them where they are.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ew {

class Transform;
class TextMesh;
struct Template;
namespace ui {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace ui

// Moves between two points forever: a world object towards another object, or an interface
// element sideways by a fraction of its own width.
class Bounce : public Component {
public:
    Handle<GameObject> targetTransform;
    bool goToTarget = true;
    float frequency = 2;  // seconds per leg
    float moveWaitTime = 0;
    float moveBackWaitTime = 0;
    float delay = 0;
    float percent = 0;  // of the element's width

    Vector3 startPosition{0, 0, 0};
    Vector3 targetPosition{0, 0, 0};
    float width = 0;
    ui::RectTransform* rectTransform = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override { StopAllRoutines(); }

private:
    Routine Cycle();
    Routine Leg(Vector3 from, Vector3 to);
    void Place(const Vector3& p);
    bool started_ = false;
};

// Grows, shrinks below normal, comes back to normal and rests, over and over (the reward screen).
class ScaleBounce : public Component {
public:
    Vector3 smallScale{1, 1, 1};
    Vector3 normalScale{1, 1, 1};
    Vector3 largeScale{2, 2, 2};
    float bounceTime = 1.2f;
    float waitTime = 0.2f;
    bool start = false;

    void Start() override;
    void StartBounce();
    void StopBounce() { StopAllRoutines(); }

private:
    Routine Cycle();
};

// Wobbles about z with a swelling and fading amplitude, then rests, over and over.
class ExclamationShaker : public Component {
public:
    float rotationSize = 0;   // degrees
    float rotationSpeed = 0;  // radians per second
    float shakeTime = 1;
    float waitTime = 2;
    float sineVal = 0;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }

    // The amplitude at a point u of the shake (0..1): smooth rise from 0 to rotationSize.
    float Amplitude(float u) const;

private:
    Routine Shake();
};

// Spins about its own z axis.
class Rotate : public Component {
public:
    Vector3 rotationSpeed{0, 0, 0};  // degrees per second; only z turns
    void Awake() override { rotationSpeed.z = 10; }
    void Update() override;
};

// Shows a message on a panel; messages that arrive while it is open are appended.
class UIPopup : public Component {
public:
    Handle<GameObject> panel;
    Handle<ui::Text> messageText;
    void Show(const std::string& message);
};

// Scrolls a list to its end.
class Scroller : public Component {
public:
    Handle<ui::ScrollRect> scrollRect;
    void Scroll();
};

// Mirrors of another object's name or 3-D text, refreshed every frame.
class TextMeshCopyName : public Component {
public:
    Handle<GameObject> source;
    void Update() override;
};
class TextMeshCopyText : public Component {
public:
    Handle<TextMesh> source;
    void Update() override;
};
class UITextCopyName : public Component {
public:
    Handle<GameObject> source;
    void Update() override;
};

// Keeps its object on another (or on that object's first child).
class SetToObjectPosition : public Component {
public:
    Handle<GameObject> target;
    bool useChild = false;
    void Update() override;
};

// Gives the rigid body on its object a velocity when it appears.
class DefaultVelocity : public Component {
public:
    Vector3 velocity{0, 0, 0};
    void Start() override;
};

// Steps through a list of templates with the arrow keys, showing one copy at a time (a tool for
// looking at models).
class TemplateBrowser : public Component {
public:
    std::vector<const Template*> templates;
    int mIndex = 0;
    Transform* mRefPos = nullptr;
    Handle<GameObject> mActual;
    Handle<ui::Text> mText;

    void Start() override;
    void Update() override;
    void Load();
    void Main() {}
    // Up (+1) or down (-1): the index wraps with a remainder that keeps the dividend's sign and is
    // then made positive, so down from 0 lands on 1. With no templates it stays where it is.
    void Step(int direction);
};

// Markers that carry a reference only.
class PositionObject : public Component {
public:
    Handle<GameObject> target;
};
class Pivots : public Component {};

namespace UIUtils {
// True while the player is typing into an input field (it holds the keyboard focus).
bool AnyInputActive();
}  // namespace UIUtils

}  // namespace ew
