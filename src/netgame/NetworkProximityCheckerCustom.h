// Who sees an object, found with the physics world: the connections that own the objects whose
// colliders lie within `visRange` of it. `forceHidden` shows it to its own connection only.
// With checkMethod Physics3D the colliders come from a sphere overlap; with Physics2D from a
// circle of 2-D colliders, of which this engine has none, so nobody is found; with any other
// value the checker does not decide (the layer keeps the observers as they are).
#pragma once

#include "engine/net/NetworkProximityChecker.h"

namespace netgame {

class NetworkProximityCheckerCustom : public ew::net::NetworkProximityChecker {
public:
    bool OnRebuildObservers(std::set<ew::net::PeerId>& observers, bool initial) override;
};

}  // namespace netgame
