// The game's icon, painted in code like the rest of its art: a grass block seen from above at an
// angle, with an ember's flame over it, on a rounded square of sky. Any size; the desktop gets it at
// the sizes its icon theme asks for (the build writes the PNG files, the install puts them in place).
#pragma once

#include "engine/render/Image.h"

namespace ew::icon {

Image PaintIcon(int size);

}  // namespace ew::icon
