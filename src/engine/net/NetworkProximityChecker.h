// Visibility by distance: on the server, a connection sees the object while one of the objects
// that connection owns (connectionToClient) is within `visRange` of it, measured in 3-D
// (CheckMethod::Physics3D) or on the x-y plane (Physics2D). `forceHidden` shows the object to
// its own connection only. The observers are rebuilt every `visUpdateInterval` seconds.
// Games that find observers another way (with physics queries, say) override OnRebuildObservers
// and keep these settings.
#pragma once

#include "engine/net/NetworkBehaviour.h"

namespace ew::net {

class NetworkProximityChecker : public NetworkBehaviour {
public:
    enum class CheckMethod { Physics3D = 0, Physics2D = 1 };

    float visRange = 10.0f;
    float visUpdateInterval = 1.0f;
    CheckMethod checkMethod = CheckMethod::Physics3D;
    bool forceHidden = false;

    bool OnRebuildObservers(std::set<PeerId>& observers, bool initial) override;
    void Update() override;

private:
    double nextRebuild_ = 0;
};

}  // namespace ew::net
