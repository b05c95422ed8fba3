#include "shell/settings/PausePanel.h"

#include "engine/scene/Engine.h"

namespace shell {

// A background load: the button's handler runs inside the frame, and the old scene must not be
// torn down under it. The new scene takes over at the start of a coming frame, as soon as it is
// built. An unknown name is logged and the game goes on.
void PausePanel::MainMenu() { engine().scenes().LoadSceneAsync(firstSceneName); }

}  // namespace shell
