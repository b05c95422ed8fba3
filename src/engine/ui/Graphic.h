// The base of everything that is visible: a colour and whether the element catches the pointer.
// An element that catches the pointer also blocks it from everything drawn below, whether or
// not it reacts itself (a full-screen panel keeps clicks off the game behind it).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/DrawList.h"

namespace ew::ui {

class RectTransform;

class Graphic : public Component, public Drawable {
public:
    Vector4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

}  // namespace ew::ui
