// F1: the controls on screen. A window at the right of the game screen lists every action with
// its keys as the bindings have them now (the player's own bindings file included), then the keys
// of the window itself (pause, help, screenshot, overlay, log, full screen). It does not stop the
// game, so the player can try a key while reading; F1 shows and hides it, also over the pause
// panel.
//
// On the very first start of the game a hint at the top of the screen points at F1 for a few
// seconds (real time) or until F1 is pressed; a flag in the preference store remembers that it
// was shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace ew {
class GameObject;
class Scene;
namespace ui {
class Text;
}
}  // namespace ew

namespace shell {

inline constexpr const char* kHelpHintShownKey = "HelpHintShown";  // flag
inline constexpr const char* kHelpKey = "f1";

class HelpOverlay : public ew::Component {
public:
    ew::GameObject* panel = nullptr;
    ew::ui::Text* captions = nullptr;
    ew::ui::Text* keys = nullptr;
    ew::GameObject* hint = nullptr;
    float hintSeconds = 10;

    // (what it does, its keys) for every line of the window, in the language in force.
    static std::vector<std::pair<std::string, std::string>> Lines();

    void Show(bool shown);
    bool hintShowing() const;

    void Start() override;
    void Update() override;

private:
    float hintLeft_ = 0;
};

// Builds the hidden help window and the hint under `canvas`.
HelpOverlay* BuildHelpOverlay(ew::Scene& scene, ew::GameObject* canvas);

}  // namespace shell
