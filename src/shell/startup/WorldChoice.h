// The world that the start screen's Play loads, one per running game (its engine's services). It
// starts as the command line's world (world2 unless --world says otherwise); the start screen's
// list of worlds changes it. The game scene reads it when it is built; as the start screen builds
// that scene in the background before the player has chosen, the composition root also listens
// for a later change and gives the new name to the world waiting in the background.
#pragma once

#include <functional>
#include <string>

namespace shell {

struct WorldChoice {
    std::string name = "world2";
    // Told the new name at every change (set by the composition root).
    std::function<void(const std::string&)> onChange;
};

WorldChoice& ChosenWorld();
// Makes `name` the chosen world and tells the listener.
void ChooseWorld(const std::string& name);

}  // namespace shell
