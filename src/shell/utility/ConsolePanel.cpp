/*
 * Copies captured log entries into a scrolling view and switches the panel that holds it on and
 * off by key. The builder puts the capture and the view inside the panel, but the component that
 * reads the key on a separate object under the canvas, so hiding the panel does not hide its own
 * switch.
 */
#include "shell/utility/ConsolePanel.h"

#include "shell/ui/UiBuilders.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LogView.h"
#include "shell/utility/GUIConsole.h"

namespace ew {

void ConsolePanel::Update() {
    // read through a capture: the console is for looking into whatever the game is doing
    if (panel && Input::GetKeyDownThroughCapture(kConsoleKey)) panel->SetActive(!panel->activeSelf());
    if (!console || !view) return;
    if (console->log.size() < shown_) shown_ = 0;  // the console was cleared
    // Adds only what is new: with shown_ at 3 and five entries in the log, entries 3 and 4 are
    // added. This does not depend on the panel being visible.
    for (; shown_ < console->log.size(); ++shown_) {
        const LogEntry& e = console->log[shown_];
        view->AddLine(e.message, GUIConsole::ColorFor(e.type));
    }
    view->scroll.y = console->scroll.y;  // 99999 follows the newest line
}

ConsolePanel* BuildConsolePanel(Scene& scene, GameObject* canvas) {
    GameObject* panel = uib::Box(scene, "Console", canvas, {0.5f, 0}, {1240, 260}, {0, 90});
    uib::Fill(panel, Vector4(0.05f, 0.06f, 0.08f, 0.85f), 10);
    GameObject* lines = uib::Stretched(scene, "Lines", panel);
    auto* view = lines->AddComponent<ui::LogView>();
    auto* console = panel->AddComponent<GUIConsole>();
    auto* holder = scene.CreateObject("Console Panel", canvas)->AddComponent<ConsolePanel>();
    holder->console = console;
    holder->view = view;
    holder->panel = panel;
    panel->SetActive(false);
    return holder;
}

}  // namespace ew
