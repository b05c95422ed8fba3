// The controls screen, opened from the settings: every action with its keys and mouse buttons and
// its controller buttons, in a list that scrolls. Clicking an action's keys waits for a key (Escape
// gives up); the new key is in force at once and written to the bindings file. A reset puts the
// game's defaults back (the defaults the bindings file was loaded with). The list is made anew
// each time the screen opens, from the bindings in force.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "shell/settings/ControlsTable.h"

namespace ew {
class GameObject;
class Scene;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace ew

namespace shell {

// A button that can hold the keyboard focus: once pressed it is given the next key.
class KeyCatcher : public ew::ui::Button {
public:
    bool listening = false;
    std::function<bool(const std::string&)> onKey;  // while listening; true when the key was used
    std::function<void()> onCancel;                 // the focus went elsewhere while listening

    unsigned eventCaps() const override { return Button::eventCaps() | ew::ui::kSelect; }
    bool OnKeyDown(const std::string& key) override;
    void OnDeselect() override;
};

class ControlsScreenController : public ew::Component {
public:
    ew::GameObject* panel = nullptr;
    ew::ui::RectTransform* list = nullptr;  // the scrolled content
    ew::ui::Text* status = nullptr;

    // The lines shown now, and each one's key button (same order).
    const std::vector<ControlLine>& lines() const { return lines_; }
    KeyCatcher* keyButton(std::size_t line) const;
    // The line waiting for a key, or -1.
    int listeningLine() const { return listening_; }

    // Makes the list anew from the bindings in force.
    void Rebuild();
    // Waits for a key for `line`.
    void Listen(std::size_t line);
    // A key pressed while a line waits: Escape gives up, a refused key says why and waits on.
    bool Assign(const std::string& key);
    void ResetToDefaults();

    void OnEnable() override { Rebuild(); }
    void Update() override;

private:
    void SetStatus(const std::string& chinese);
    void StopListening();
    void RefreshRows();

    std::vector<ControlLine> lines_;
    std::vector<ew::GameObject*> rows_;
    std::vector<KeyCatcher*> buttons_;
    int listening_ = -1;
};

struct ControlsScreen {
    ControlsScreenController* controller = nullptr;
    ew::GameObject* panel = nullptr;  // hidden; show it to open the screen
};

// Builds the screen (hidden) under `parent`, which it covers.
ControlsScreen BuildControlsScreen(ew::Scene& scene, ew::GameObject* parent);

}  // namespace shell
