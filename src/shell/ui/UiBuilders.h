// Small helpers for building the game's screens in code: placed boxes, stretched children,
// filled panels, labels and buttons in the toolkit's style. Every screen builder uses these.
// Labels made with a Chinese text follow the language in force (LocalizedText.h).
#pragma once

#include <string>

#include "engine/math/MathUtil.h"
#include "engine/ui/UiTypes.h"

namespace ew {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace ew

namespace ew::uib {

inline const Vector4 kDim{0, 0, 0, 0.6f};
inline const Vector4 kSecondary{0.34f, 0.36f, 0.42f, 1};
inline const Vector4 kDanger{0.78f, 0.26f, 0.22f, 1};
inline const Vector4 kHeading{1, 0.86f, 0.45f, 1};
inline const Vector4 kBody{0.93f, 0.94f, 0.96f, 1};

// A child placed at `anchor` of its parent, of `size`, offset by `position`.
GameObject* Box(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                Vector2 position = {0, 0});
// A child that fills its parent.
GameObject* Stretched(Scene& scene, const std::string& name, GameObject* parent);
ui::Image* Fill(GameObject* go, Vector4 color, float radius = 0);
ui::Text* Label(GameObject* go, const std::string& text, int size, ui::TextAnchor align = ui::TextAnchor::MiddleCenter,
                Vector4 color = kBody);
ui::Button* MakeButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vector4 color,
                       Vector2 anchor, Vector2 size, Vector2 position);
// One segment of a row of choices: a dark cell that lights up in the accent colour while on.
ui::Toggle* MakeSegment(Scene& scene, GameObject* parent, const std::string& name, const std::string& text,
                        Vector2 anchor, Vector2 size, Vector2 position, ui::ToggleGroup* group);
// A full-screen dimming panel with a centred window; returns the window.
GameObject* DialogWindow(Scene& scene, GameObject* panel, Vector2 size);

}  // namespace ew::uib
