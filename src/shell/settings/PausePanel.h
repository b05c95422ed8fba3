// The pause panel's way back to the title: loads the game's first scene. Scenes are known by
// name here, so the name of the first one is a setting of the panel.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace shell {

class PausePanel : public ew::Component {
public:
    std::string firstSceneName = "Start";

    void MainMenu();
};

}  // namespace shell
