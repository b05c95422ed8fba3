// The interface motion pieces. Timed sequences are routines that wait a frame between steps; a
// leg or phase of zero length still takes one frame, so a badly tuned effect never spins a frame.
#include "shell/effects/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"

namespace ew {

namespace {
// t / length clamped to [0, 1]; a zero-length span counts as already done.
float Fraction(float t, float length) {
    // Written as a negated test so that a negative or NaN length also returns 1 here and never
    // reaches the division or the clamp.
    if (!(length > 0)) return 1;
    return std::clamp(t / length, 0.0f, 1.0f);
}
// Straight-line mix that does not clamp u itself; the routines below pass it a Fraction, which
// stays within 0 and 1.
Vector3 Blend(const Vector3& a, const Vector3& b, float u) { return a + (b - a) * u; }
}  // namespace

// --- Bounce ---

void Bounce::Start() {
    // Fixes both ends of the path once. In interface mode they are offsets from the anchor: a
    // width of 200 with percent 0.25 gives a target x of 50. A later resize or a moving target is
    // not followed.
    rectTransform = GetComponent<ui::RectTransform>();
    if (goToTarget) {
        startPosition = transform().position();
        // With no target both ends are equal, so the cycle runs but the object stays put.
        if (GameObject* t = targetTransform.Get()) targetPosition = t->transform().position();
        else targetPosition = startPosition;
    } else if (rectTransform) {
        // Any anchored position the element had before is dropped; the outward leg starts from the
        // anchor itself.
        rectTransform->anchoredPosition = Vector2(0, 0);
        startPosition = Vector3(0, 0, 0);
        width = rectTransform->rect().width;
        targetPosition = Vector3(width * percent, 0, 0);
    }
    started_ = true;
    // Stopping first keeps a single Cycle alive; two would write the position in turns.
    StopAllRoutines();
    StartRoutine(Cycle());
}

void Bounce::OnEnable() {
    // Before Start the ends still hold their field values, so a cycle begun here would move
    // between the wrong points. On later enables the cycle begins again with its delay and the
    // outward leg, not from where it stopped.
    if (!started_) return;  // the first start sets the ends up
    StopAllRoutines();
    StartRoutine(Cycle());
}

// The ends are world positions or anchored offsets depending on the mode, so each placement has to
// go through this choice.
void Bounce::Place(const Vector3& p) {
    if (!goToTarget && rectTransform) rectTransform->anchoredPosition = Vector2(p.x, p.y);
    else transform().SetPosition(p);
}

// The timer advances before the element is placed and Fraction clamps, so the last step lands
// exactly on `to`. With a frequency of 2 and frames of 0.5 s the fractions are 0.25, 0.5, 0.75 and
// 1.
Routine Bounce::Leg(Vector3 from, Vector3 to) {
    float timer = 0;
    do {
        timer += Time::deltaTime();
        Place(Blend(from, to, Fraction(timer, frequency)));
        co_await NextFrame{};
    } while (timer < frequency);
}

Routine Bounce::Cycle() {
    co_await Seconds{delay};
    for (;;) {
        co_await Leg(startPosition, targetPosition);
        co_await Seconds{moveWaitTime};
        co_await Leg(targetPosition, startPosition);
        co_await Seconds{moveBackWaitTime};
    }
}

// --- ScaleBounce ---

void ScaleBounce::Start() {
    if (start) StartBounce();
}

// Restarts from the growing phase, so a call in mid-pulse makes the scale jump back to near
// normalScale. StopBounce, by contrast, leaves the scale as it is.
void ScaleBounce::StartBounce() {
    StopAllRoutines();
    StartRoutine(Cycle());
}

// One clock t serves all three phases: up to bounceTime from normal to large, down to 0 from large
// to small, then up to half of bounceTime from small to normal. With a bounceTime of 1.2 that is
// about 1.2 + 1.2 + 0.6 = 3 seconds before the rest.
Routine ScaleBounce::Cycle() {
    float t = 0;
    for (;;) {
        do {
            // Clamping t makes the phase end on the exact large scale and hands the next phase its
            // starting value.
            t = std::min(t + Time::deltaTime(), bounceTime);
            transform().localScale = Blend(normalScale, largeScale, Fraction(t, bounceTime));
            co_await NextFrame{};
        } while (t < bounceTime);
        do {
            t = std::max(t - Time::deltaTime(), 0.0f);
            transform().localScale = Blend(smallScale, largeScale, Fraction(t, bounceTime));
            co_await NextFrame{};
        } while (t > 0);
        const float half = bounceTime / 2;
        do {
            t = std::min(t + Time::deltaTime(), half);
            transform().localScale = Blend(smallScale, normalScale, Fraction(t, half));
            co_await NextFrame{};
        } while (t < half);
        co_await Seconds{waitTime};
        // The third phase leaves t at half, so without this reset the next growth would start
        // midway.
        t = 0;
    }
}

// --- ExclamationShaker ---

float ExclamationShaker::Amplitude(float u) const {
    // The curve 3u² - 2u³ is flat at both ends, so the wobble starts and fades without a jerk. At
    // u = 0.25 it gives 0.156, or about 3.1 degrees for a rotationSize of 20.
    u = std::clamp(u, 0.0f, 1.0f);
    return rotationSize * (3 * u * u - 2 * u * u * u);
}

// The phase runs on during the rests too, so a later shake can begin at another point of the sine;
// Shake only reads it.
void ExclamationShaker::Update() { sineVal += Time::deltaTime() * rotationSpeed; }

void ExclamationShaker::OnEnable() {
    sineVal = 0;
    StopAllRoutines();
    StartRoutine(Shake());
}

Routine ExclamationShaker::Shake() {
    for (;;) {
        float t = 0;
        bool rising = true;
        for (;;) {
            // t climbs to shakeTime and falls back to 0, so one shake lasts about twice shakeTime.
            // Pinning t at the top drops the overshoot of a long frame.
            t += rising ? Time::deltaTime() : -Time::deltaTime();
            if (rising && t >= shakeTime) {
                t = shakeTime;
                rising = false;
            }
            const float a = std::sin(sineVal) * Amplitude(Fraction(t, shakeTime));
            transform().SetEulerAngles(Vector3(0, 0, a));
            if (!rising && t <= 0) break;
            co_await NextFrame{};
        }
        // Sets the object upright explicitly: with a zero shakeTime Fraction returns 1, so the
        // last angle above need not be zero.
        transform().SetRotation(Quaternion(1, 0, 0, 0));
        float waited = 0;
        do {
            waited += Time::deltaTime();
            co_await NextFrame{};
        } while (waited < waitTime);
    }
}

// --- Rotate, mirrors, follower, velocity ---

void Rotate::Update() {
    transform().localRotation =
        transform().localRotation * math::Euler(Vector3(0, 0, Time::deltaTime() * rotationSpeed.z));
}

void TextMeshCopyName::Update() {
    auto* own = GetComponent<TextMesh>();
    // The handle is looked up again at each update; once the source is gone, the last text stays.
    if (GameObject* s = source.Get(); own && s) own->text = s->name;
}

void TextMeshCopyText::Update() {
    auto* own = GetComponent<TextMesh>();
    if (TextMesh* s = source.Get(); own && s) own->text = s->text;
}

void UITextCopyName::Update() {
    auto* own = GetComponent<ui::Text>();
    if (GameObject* s = source.Get(); own && s) own->text = s->name;
}

void SetToObjectPosition::Update() {
    GameObject* t = target.Get();
    if (!t) return;
    Transform* from = &t->transform();
    if (useChild) {
        // Without a child the object keeps its position instead of falling back to the target
        // itself.
        if (from->childCount() == 0) return;
        from = from->GetChild(0);
    }
    transform().SetPosition(from->position());
}

void DefaultVelocity::Start() {
    if (auto* body = GetComponent<RigidBody>()) body->SetVelocity(velocity);
}

// --- popup, scroller ---

void UIPopup::Show(const std::string& message) {
    GameObject* p = panel.Get();
    ui::Text* text = messageText.Get();
    if (text) {
        // This must be tested before the panel is activated below, or a first message would be
        // appended to old text. "A" and then "B" while open reads "A;" with "B" on the next line.
        if (p && p->activeSelf()) text->text = text->text + ";\n" + message;
        else text->text = message;
    }
    if (p) p->SetActive(true);
}

void Scroller::Scroll() {
    if (ui::ScrollRect* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(0);
}

// --- TemplateBrowser ---

void TemplateBrowser::Start() {
    mRefPos = &transform();
    Load();
}

void TemplateBrowser::Step(int direction) {
    const int n = static_cast<int>(templates.size());
    // A remainder by zero is undefined, so an empty list has to leave here.
    if (n == 0) return;
    mIndex = std::abs((mIndex + direction) % n);  // C++'s % keeps the dividend's sign
}

void TemplateBrowser::Update() {
    if (Input::GetKeyDown("up")) {
        Step(+1);
        Load();
    }
    if (Input::GetKeyDown("down")) {
        Step(-1);
        Load();
    }
}

void TemplateBrowser::Load() {
    // The old copy goes before the checks, so an empty list, a bad index or a null entry leaves
    // nothing on show, while the label keeps its previous text.
    if (GameObject* shown = mActual.Get()) scene().DestroyImmediate(shown);
    mActual.Reset();
    if (templates.empty() || mIndex < 0 || mIndex >= static_cast<int>(templates.size())) return;
    const Template* t = templates[static_cast<std::size_t>(mIndex)];
    if (!t) return;
    Transform* ref = mRefPos ? mRefPos : &transform();
    GameObject* copy = scene().Instantiate(t, ref->position(), ref->rotation());
    if (!copy) return;
    mActual = copy->handle();
    if (ui::Text* text = mText.Get()) text->text = std::to_string(mIndex) + " " + t->path;
}

// --- typing ---

bool UIUtils::AnyInputActive() {
    const ui::EventSystem* events = ui::EventSystem::current();
    return events && events->IsTyping();
}

}  // namespace ew
