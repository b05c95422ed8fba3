// The on-screen log console of the game: GUIConsole collects the log (every line in test builds,
// exceptions always) from the moment the panel is built, and this panel shows it in a LogView,
// following the newest line. F3 shows and hides it; the first showing has the lines of the whole
// game so far.
#pragma once

#include <cstddef>

#include "engine/scene/Component.h"

class GUIConsole;

namespace ew {
class GameObject;
class Scene;
namespace ui {
class LogView;
}

class ConsolePanel : public Component {
public:
    GUIConsole* console = nullptr;
    ui::LogView* view = nullptr;
    GameObject* panel = nullptr;

    void Update() override;

private:
    std::size_t shown_ = 0;  // entries of the console already in the view
};

// Builds the hidden console panel at the bottom of `canvas`.
ConsolePanel* BuildConsolePanel(Scene& scene, GameObject* canvas);

}  // namespace ew
