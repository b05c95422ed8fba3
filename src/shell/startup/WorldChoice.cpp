/*
 * Gets the one WorldChoice of the current Services, and stores a new name before telling the
 * listener, if set.
 */
#include "shell/startup/WorldChoice.h"

#include "engine/scene/Services.h"

namespace shell {

WorldChoice& ChosenWorld() {
    return ew::Services::Current().Get<WorldChoice>();
}

void ChooseWorld(const std::string& name) {
    WorldChoice& choice = ChosenWorld();
    choice.name = name;
    if (choice.onChange)
        choice.onChange(name);
}

}  // namespace shell
