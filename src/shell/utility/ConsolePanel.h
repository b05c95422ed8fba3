// The on-screen log console of the game: GUIConsole collects the log (every line in test builds,
// exceptions always) from the moment the panel is built, and this panel shows it in a LogView,
// following the newest line. F4 shows and hides it, next to the F3 overlay (DebugOverlay.h); the
// first showing has the lines of the whole game so far.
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

inline constexpr const char* kConsoleKey = "f4";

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
