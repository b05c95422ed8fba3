// Name tables of the toolkit's enumerations.
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"

namespace ew::ui {

// Turns enumeration values into constant strings, mostly through tables indexed by the
// enumerator's number. Each table must therefore list its names in the enumerator order, and an
// added or moved enumerator needs the same change here. The lookups do no range check, so callers
// must pass a declared value. The strings are literals and the tables static, so returned pointers
// stay valid and must not be freed.
const char* TextAnchorName(TextAnchor anchor) {
    static const char* const names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return names[static_cast<int>(anchor)];
}

const char* DrawOpName(DrawOp op) {
    static const char* const names[] = {"FillRect", "StrokeRect", "Image",    "Triangles",
                                        "Text",     "FillCircle", "PushClip", "PopClip"};
    return names[static_cast<int>(op)];
}

// A comparison instead of a table: whatever is not Simple reads as "Filled", so a third type would
// need its own case.
const char* ImageTypeName(ImageType type) {
    return type == ImageType::Simple ? "Simple" : "Filled";
}

const char* FillMethodName(FillMethod method) {
    static const char* const names[] = {"Horizontal", "Vertical", "Radial360"};
    return names[static_cast<int>(method)];
}

const char* LineTypeName(LineType type) {
    static const char* const names[] = {"SingleLine", "MultiLineSubmit", "MultiLineNewline"};
    return names[static_cast<int>(type)];
}

const char* SliderDirectionName(SliderDirection d) {
    static const char* const names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    return names[static_cast<int>(d)];
}

const char* GridConstraintName(GridConstraint c) {
    static const char* const names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
    return names[static_cast<int>(c)];
}

const char* FitModeName(FitMode mode) {
    return mode == FitMode::Unconstrained ? "Unconstrained" : "PreferredSize";
}

}  // namespace ew::ui
