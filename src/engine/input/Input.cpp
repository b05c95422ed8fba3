// The frame-by-frame state of named input: queued changes applied at each frame start, bound
// sources combined into named buttons and axes, and the captures that take input from the game.
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace ew {
namespace {

// One queued change, waiting for the next frame start. The setters append these and BeginFrame
// hands them to Apply in the same order. The kind decides which fields count: event for Event,
// name for the named kinds, value for an axis value or a toggle's 1 or 0, and value with value2
// for the x and y of a mouse delta.
struct Change {
    enum class Kind { Event, Press, Release, Toggle, Axis, MouseDelta } kind;
    WindowEvent event;
    std::string name;
    float value = 0;
    float value2 = 0;
};

// Names that went down or up during one frame, kept apart from the held state so that a press and
// release between two frame starts still leaves a trace. Being sets, they keep no count: two
// presses in a frame look like one.
struct FrameSet {
    std::set<std::string, std::less<>> down, up;
    void Clear() {
        down.clear();
        up.clear();
    }
};

struct InputState {
    InputBindings bindings;
    std::vector<Change> queue;
    float pixelsPerUnit = 10.0f;

    std::set<std::string, std::less<>> keysHeld;
    FrameSet keys;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    float mousePosX = 0, mousePosY = 0;
    float mouseDx = 0, mouseDy = 0;
    float scrollY = 0;  // wheel steps this frame, away from the player positive

    // Set by PressButton and ReleaseButton and also by toggle changes, which is how a toggle comes
    // to read as an ordinary button.
    std::map<std::string, bool, std::less<>> virtualHeld;
    FrameSet virtualPulse;
    std::map<std::string, bool, std::less<>> toggles;
    std::map<std::string, bool, std::less<>> toggleSourcesHeld;  // of bound toggles, last frame
    std::map<std::string, float, std::less<>> virtualAxes;

    // Pad state is written straight here, not through the queue, so BeginFrame sees whatever was
    // set last before it ran.
    std::map<std::string, bool, std::less<>> padButtons;
    std::map<std::string, float, std::less<>> padAxes;

    std::map<std::string, bool, std::less<>> buttonsHeld;  // as the game last saw them
    FrameSet buttons;

    std::set<int> captures;
    int nextCapture = 1;
    bool capturedAtFrameStart = false;
    // buttons held now that were pressed while captured: idle until let go
    std::set<std::string, std::less<>> pressedInCapture;
};

InputState& S() {
    static InputState state;
    return state;
}

bool PadButtonHeld(const InputState& s, const std::string& name) {
    auto it = s.padButtons.find(name);
    return it != s.padButtons.end() && it->second;
}

float PadAxis(const InputState& s, const std::string& name) {
    auto it = s.padAxes.find(name);
    return it == s.padAxes.end() ? 0.0f : it->second;
}

// a trigger or stick pushed past half way counts as a held button
bool SourceHeld(const InputState& s, const InputSource& src) {
    switch (src.kind) {
        case InputSource::Kind::Key: return s.keysHeld.count(src.name) > 0;
        case InputSource::Kind::KeyPair: return s.keysHeld.count(src.name) || s.keysHeld.count(src.negative);
        // mouseButton must be 0 to 2, the size of the array; the bindings parser accepts no other
        // number.
        case InputSource::Kind::MouseButton: return s.mouseHeld[src.mouseButton];
        case InputSource::Kind::PadButton: return PadButtonHeld(s, src.name);
        // The sign is dropped, so a stick counts in both directions: -0.6 is held, exactly 0.5 is
        // not.
        case InputSource::Kind::PadAxis: return std::abs(PadAxis(s, src.name)) > 0.5f;
    }
    return false;
}

// Keys and mouse buttons arrive as events and can go down and up again within a frame. Pad sources
// give false here; their presses are found by comparing the held state with the last frame's.
bool SourceWentDown(const InputState& s, const InputSource& src) {
    switch (src.kind) {
        case InputSource::Kind::Key: return s.keys.down.count(src.name) > 0;
        case InputSource::Kind::MouseButton: return s.mouseDown[src.mouseButton];
        default: return false;
    }
}

bool SourceWentUp(const InputState& s, const InputSource& src) {
    switch (src.kind) {
        case InputSource::Kind::Key: return s.keys.up.count(src.name) > 0;
        case InputSource::Kind::MouseButton: return s.mouseUp[src.mouseButton];
        default: return false;
    }
}

// Sets a toggle and makes the change look like a press or release of the virtual button of that
// name, for BeginFrame to pick up. Setting the value it already has gives no new press, and a name
// not seen before counts as off.
void ApplyToggle(InputState& s, const std::string& name, bool on) {
    bool& state = s.toggles[name];
    if (state == on) return;
    state = on;
    s.virtualHeld[name] = on;
    (on ? s.virtualPulse.down : s.virtualPulse.up).insert(name);
}

// Each new press of a bound toggle's source switches it. A press and release between two frames
// still counts; a stick or trigger counts once each time it passes half way. While captured the
// sources are followed but switch nothing, so a key held through the capture does not switch the
// toggle when it ends.
void StepBoundToggles(InputState& s, bool switching) {
    for (const auto& [name, sources] : s.bindings.toggles) {
        bool held = false, pressed = false;
        for (const InputSource& src : sources) {
            held = held || SourceHeld(s, src);
            pressed = pressed || SourceWentDown(s, src);
        }
        bool& before = s.toggleSourcesHeld[name];
        // Catches pad sources, which have no down event. A trigger at 0.3, 0.7, 0.8 and 0.2 over
        // four frames switches the toggle in the second frame only.
        pressed = pressed || (held && !before);
        before = held;
        if (pressed && switching) ApplyToggle(s, name, !s.toggles[name]);
    }
}

// Updates the held state and this frame's pulses. It runs during captures too, so a key let go
// under a capture is not left held afterwards.
void Apply(InputState& s, const Change& c) {
    switch (c.kind) {
        case Change::Kind::Event: {
            const WindowEvent& e = c.event;
            switch (e.type) {
                case WindowEventType::KeyDown:
                    // The auto-repeat of a held key is not a new press; without this GetKeyDown
                    // would turn true again and again while the key is held.
                    if (e.repeat) break;
                    s.keysHeld.insert(e.key);
                    s.keys.down.insert(e.key);
                    break;
                case WindowEventType::KeyUp:
                    s.keysHeld.erase(e.key);
                    s.keys.up.insert(e.key);
                    break;
                case WindowEventType::MouseButtonDown:
                    if (e.button >= 0 && e.button < 3) {
                        s.mouseHeld[e.button] = true;
                        s.mouseDown[e.button] = true;
                    }
                    s.mousePosX = static_cast<float>(e.x);
                    s.mousePosY = static_cast<float>(e.y);
                    break;
                case WindowEventType::MouseButtonUp:
                    if (e.button >= 0 && e.button < 3) {
                        s.mouseHeld[e.button] = false;
                        s.mouseUp[e.button] = true;
                    }
                    break;
                case WindowEventType::MouseWheel: s.scrollY += e.dy; break;
                case WindowEventType::MouseMove:
                    // Motion adds up over a frame's events while the position is just the last
                    // one: moves of 3 and 5 pixels give a delta of 8.
                    s.mouseDx += e.dx;
                    s.mouseDy += e.dy;
                    s.mousePosX = static_cast<float>(e.x);
                    s.mousePosY = static_cast<float>(e.y);
                    break;
                case WindowEventType::FocusLost:
                    // nothing stays held while the window is away
                    for (const auto& k : s.keysHeld) s.keys.up.insert(k);
                    // Cleared only after the loop above has turned each held key into a release,
                    // so that buttons bound to those keys go up as well.
                    s.keysHeld.clear();
                    for (int b = 0; b < 3; ++b) {
                        if (s.mouseHeld[b]) s.mouseUp[b] = true;
                        s.mouseHeld[b] = false;
                    }
                    break;
                default: break;
            }
            break;
        }
        case Change::Kind::Press:
            s.virtualHeld[c.name] = true;
            s.virtualPulse.down.insert(c.name);
            break;
        case Change::Kind::Release:
            s.virtualHeld[c.name] = false;
            s.virtualPulse.up.insert(c.name);
            break;
        case Change::Kind::Toggle: ApplyToggle(s, c.name, c.value != 0); break;
        case Change::Kind::Axis: s.virtualAxes[c.name] = c.value; break;
        case Change::Kind::MouseDelta:
            s.mouseDx += c.value;
            s.mouseDy += c.value2;
            break;
    }
}

// Both halves are needed: the set makes a capture take hold in mid-frame, and the flag keeps the
// game idle for the rest of the frame in which it ended.
bool Idle(const InputState& s) { return s.capturedAtFrameStart || !s.captures.empty(); }

}  // namespace

// Builds what the game will read in this frame. The order matters: last frame's pulses and motion
// are cleared, the queue is applied, bound toggles are stepped, and then each named button is
// worked out. Toggles come before buttons because their change reaches the game through the
// virtual button in the same frame.
void Input::BeginFrame() {
    InputState& s = S();
    const bool captured = !s.captures.empty();
    s.capturedAtFrameStart = captured;
    s.keys.Clear();
    s.virtualPulse.Clear();
    s.buttons.Clear();
    for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    s.mouseDx = s.mouseDy = 0;
    s.scrollY = 0;
    std::vector<Change> queue;
    queue.swap(s.queue);
    for (const Change& c : queue) Apply(s, c);
    StepBoundToggles(s, !captured);

    // every named button: bound sources and the virtual button of the same name
    std::set<std::string, std::less<>> names;
    for (const auto& [name, sources] : s.bindings.buttons) names.insert(name);
    for (const auto& [name, held] : s.virtualHeld) names.insert(name);
    // Names seen before stay in the list, so a button whose binding was replaced while it was held
    // is still reported as released.
    for (const auto& [name, held] : s.buttonsHeld) names.insert(name);
    for (const std::string& name : names) {
        bool held = false, wentDown = false, wentUp = false;
        if (auto it = s.bindings.buttons.find(name); it != s.bindings.buttons.end()) {
            for (const auto& src : it->second) {
                held = held || SourceHeld(s, src);
                wentDown = wentDown || SourceWentDown(s, src);
                wentUp = wentUp || SourceWentUp(s, src);
            }
        }
        if (auto it = s.virtualHeld.find(name); it != s.virtualHeld.end()) held = held || it->second;
        wentDown = wentDown || s.virtualPulse.down.count(name);
        wentUp = wentUp || s.virtualPulse.up.count(name);
        // Not updated while captured, so after a capture the comparison is with what the game saw
        // before it. A button held before and let go under the capture gives its release in the
        // first free frame; one held throughout simply stays held.
        bool& prev = s.buttonsHeld[name];
        if (captured) {
            // the game's view stays as it was; a toggle's state is the game's, not a press
            if (held && !prev && !s.toggles.count(name)) {
                s.pressedInCapture.insert(name);
            } else if (!held) {
                s.pressedInCapture.erase(name);
            }
            continue;
        }
        if (auto it = s.pressedInCapture.find(name); it != s.pressedInCapture.end()) {
            // still the press from under the capture, or its release: neither is the game's
            if (!wentDown) {
                if (!held) s.pressedInCapture.erase(it);
                continue;
            }
            s.pressedInCapture.erase(it);  // a new press of its own
        }
        // The held comparison covers pads, the pulses cover taps too short to be seen as held. A
        // key pressed and released between frames has held and prev false but both pulses set, so
        // it reads as down and up in one frame while GetButton stays false.
        if ((held && !prev) || wentDown) s.buttons.down.insert(name);
        if ((!held && prev) || wentUp) s.buttons.up.insert(name);
        prev = held;
    }
}

void Input::Attach(Engine& engine) {
    engine.AddFrameStartHook([] { BeginFrame(); });
}

// Also returns the mouse scale to 10 pixels per unit and drops changes still queued.
void Input::Reset() { S() = InputState{}; }

// Each holder gets its own id, so nested captures can end in any order and the input stays taken
// until the last one ends.
int Input::BeginCapture() {
    InputState& s = S();
    int id = s.nextCapture++;
    s.captures.insert(id);
    return id;
}
void Input::EndCapture(int id) { S().captures.erase(id); }
bool Input::captured() { return Idle(S()); }

bool Input::GetButton(std::string_view name) {
    const InputState& s = S();
    if (Idle(s)) return false;
    auto it = s.buttonsHeld.find(name);
    return it != s.buttonsHeld.end() && it->second;
}
bool Input::GetButtonDown(std::string_view name) { return !Idle(S()) && S().buttons.down.count(name) > 0; }
bool Input::GetButtonUp(std::string_view name) { return !Idle(S()) && S().buttons.up.count(name) > 0; }

float Input::GetAxis(std::string_view name) {
    const InputState& s = S();
    if (Idle(s)) return 0;
    float value = 0;
    if (auto it = s.bindings.axes.find(name); it != s.bindings.axes.end()) {
        for (const auto& src : it->second) {
            switch (src.kind) {
                case InputSource::Kind::KeyPair:
                    value += (s.keysHeld.count(src.name) ? 1.0f : 0.0f) - (s.keysHeld.count(src.negative) ? 1.0f : 0.0f);
                    break;
                case InputSource::Kind::Key: value += s.keysHeld.count(src.name) ? 1.0f : 0.0f; break;
                case InputSource::Kind::PadAxis: {
                    float a = PadAxis(s, src.name);
                    // controller sticks report down as positive; the game's axes have up positive
                    if (src.name == "lefty" || src.name == "righty") a = -a;
                    // Values inside the zone are dropped and the rest are not rescaled: 0.14 gives
                    // 0 and 0.2 stays 0.2.
                    if (std::abs(a) < 0.15f) a = 0;  // dead zone
                    value += a;
                    break;
                }
                case InputSource::Kind::PadButton: value += PadButtonHeld(s, src.name) ? 1.0f : 0.0f; break;
                case InputSource::Kind::MouseButton: value += s.mouseHeld[src.mouseButton] ? 1.0f : 0.0f; break;
            }
        }
    }
    if (auto it = s.virtualAxes.find(name); it != s.virtualAxes.end()) value += it->second;
    // The mouse axes return before the clamp, so fast motion is not cut off: 25 pixels to the
    // right at 10 per unit reads as 2.5.
    if (name == "Mouse X") return value + s.mouseDx / s.pixelsPerUnit;
    if (name == "Mouse Y") return value - s.mouseDy / s.pixelsPerUnit;  // screen y grows downwards
    return std::clamp(value, -1.0f, 1.0f);
}

// Raw keys keep no record of presses made under a capture, unlike named buttons: a key still held
// when the capture lets go reads as held at once, though not as a new press.
bool Input::GetKey(std::string_view key) { return !Idle(S()) && S().keysHeld.count(key) > 0; }
bool Input::GetKeyDown(std::string_view key) { return !Idle(S()) && S().keys.down.count(key) > 0; }
bool Input::GetKeyUp(std::string_view key) { return !Idle(S()) && S().keys.up.count(key) > 0; }
bool Input::GetKeyDownThroughCapture(std::string_view key) { return S().keys.down.count(key) > 0; }
bool Input::GetMouseButton(int b) { return !Idle(S()) && b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return !Idle(S()) && b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return !Idle(S()) && b >= 0 && b < 3 && S().mouseUp[b]; }
float Input::mouseX() { return S().mousePosX; }
float Input::mouseY() { return S().mousePosY; }
float Input::mouseScrollDelta() { return Idle(S()) ? 0.0f : S().scrollY; }

void Input::PressButton(const std::string& name) { S().queue.push_back({Change::Kind::Press, {}, name}); }
void Input::ReleaseButton(const std::string& name) { S().queue.push_back({Change::Kind::Release, {}, name}); }
void Input::SetToggle(const std::string& name, bool on) {
    S().queue.push_back({Change::Kind::Toggle, {}, name, on ? 1.0f : 0.0f});
}
// Reads the stored toggle, not the button, so it gives the current state under a capture as well.
// A SetToggle shows here only after the next frame start.
bool Input::GetToggle(std::string_view name) {
    auto it = S().toggles.find(name);
    return it != S().toggles.end() && it->second;
}
void Input::SetAxis(const std::string& name, float value) { S().queue.push_back({Change::Kind::Axis, {}, name, value}); }
void Input::AddMouseDelta(float dx, float dy) { S().queue.push_back({Change::Kind::MouseDelta, {}, "", dx, dy}); }
void Input::QueueEvent(const WindowEvent& event) { S().queue.push_back({Change::Kind::Event, event, ""}); }

// Axes follow the new bindings at once; named buttons follow at the next frame start, where their
// state is worked out.
void Input::SetBindings(InputBindings bindings) { S().bindings = std::move(bindings); }
const InputBindings& Input::bindings() { return S().bindings; }
// GetAxis divides by this, so zero or a negative value falls back to 10.
void Input::SetMousePixelsPerUnit(float pixels) { S().pixelsPerUnit = pixels > 0 ? pixels : 10.0f; }

void Input::SetPadButton(const std::string& name, bool held) { S().padButtons[name] = held; }
void Input::SetPadAxis(const std::string& name, float value) { S().padAxes[name] = value; }

}  // namespace ew
