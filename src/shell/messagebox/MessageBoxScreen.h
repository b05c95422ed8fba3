// The message box dialog built in code under a given canvas, on the canvas's reference resolution
// (1280 x 720). Build it while the scene is still inactive (a scene build step).
#pragma once

namespace ew {
class GameObject;
class Scene;
}  // namespace ew

class MoxMessageBox;

namespace ew {

// The dialog: a dimming panel (PanelParent, hidden), its frame, title, text, countdown and the
// four answer buttons wired to the *_OnClick methods. The component sits on an always-active
// object so it can take requests while hidden.
MoxMessageBox* BuildMessageBox(Scene& scene, GameObject* canvas);

}  // namespace ew
