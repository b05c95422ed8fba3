// The clouds in the sky: a set of cloud objects cloned from the scene's templates drift slowly
// along their own x axis; one that drifts more than 150 units from the player is replaced by a new
// one ahead of the player, and now and then a storm brings a series of rain clouds.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace ew {

class CloudController : public Component {
public:
    std::vector<const Template*> cloudTemplates;
    std::vector<const Template*> rainCloudTemplates;
    std::vector<Handle<GameObject>> Clouds;
    Transform* playerTran = nullptr;
    int minClouds = 20;
    float rainChance = 5;
    int rainCloudsInStorm = 10;
    int rainCloudCount = 10;
    float replaceDistance = 150;

    void Start() override;
    void Update() override;

    // One step with an explicit frame time (Update passes the engine's).
    void Step(float dt);

private:
    GameObject* Spawn(const std::vector<const Template*>& templates);
};

}  // namespace ew
