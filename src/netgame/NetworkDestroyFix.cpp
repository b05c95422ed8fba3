// The client-side destroy fix.
#include "netgame/NetworkDestroyFix.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace netgame {

void NetworkDestroyFix::OnNetworkDestroy() {
    if (isServer())
        return;
    scene().Destroy(gameObject());
}

}  // namespace netgame
