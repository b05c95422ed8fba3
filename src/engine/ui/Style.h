// The toolkit's look: one set of colours and sizes for widgets drawn without pictures of their
// own. Large, rounded, high-contrast controls that are easy to hit with a thumb.
#pragma once

#include "engine/math/MathUtil.h"

namespace ew::ui {

struct Style {
    Vector4 panel{0.11f, 0.12f, 0.15f, 0.92f};
    Vector4 button{0.20f, 0.45f, 0.85f, 1};
    Vector4 buttonText{1, 1, 1, 1};
    Vector4 accent{0.26f, 0.62f, 1.0f, 1};
    Vector4 track{0.30f, 0.32f, 0.38f, 1};
    Vector4 knob{0.97f, 0.97f, 0.98f, 1};
    Vector4 inputBackground{0.97f, 0.97f, 0.98f, 1};
    Vector4 inputText{0.10f, 0.10f, 0.12f, 1};
    Vector4 placeholder{0.55f, 0.56f, 0.60f, 1};
    Vector4 border{0.55f, 0.58f, 0.65f, 1};
    Vector4 console{0.0f, 0.0f, 0.0f, 0.72f};
    float rounding = 12;      // canvas units
    float borderWidth = 2;    // canvas units
    float minTouchSize = 64;  // canvas units; helpers make controls at least this big
    int fontSize = 28;        // canvas units, for widgets that draw their own text
};

// The style in force (the game may adjust it once at start).
Style& style();

}  // namespace ew::ui
