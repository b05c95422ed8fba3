// Name tables of the render module's small enumerations.
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WindowEvent.h"

namespace ew {

// Every value other than Directional is reported as "Point", so a further light type would need
// its own case here.
const char* LightTypeName(LightType type) { return type == LightType::Directional ? "Directional" : "Point"; }

// The enumerator's number is the index, so the table must keep the enumeration's order, starting
// at 0 without gaps.
const char* TextAnchorName(TextAnchor anchor) {
    static const char* const names[] = {"UpperLeft",   "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",    "LowerCenter", "LowerRight"};
    return names[static_cast<int>(anchor)];
}

// Indexed in the same way: a new event type needs its name inserted at the matching position, or
// later names shift.
const char* WindowEventTypeName(WindowEventType type) {
    static const char* const names[] = {"Quit",      "Resized",         "FocusGained",   "FocusLost", "KeyDown",
                                        "KeyUp",     "MouseMove",       "MouseButtonDown", "MouseButtonUp",
                                        "MouseWheel", "TextInput",      "TouchDown",     "TouchMove", "TouchUp"};
    return names[static_cast<int>(type)];
}

}  // namespace ew
