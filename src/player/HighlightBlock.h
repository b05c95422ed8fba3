// The cube that marks the block the player looks at. It sits on the view camera's object and
// casts the targeting ray on every tenth frame only; air, water and fire are looked through
// without moving it, and it stays where it was when nothing is in reach.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "world/Block.h"

namespace ew {

// The cube's texture: a name the texture library holds nothing under, which the renderer draws
// with its plain white texture, so the cube shows its colour alone.
inline constexpr const char* kHighlightTexture = "White";

class Camera;
class GameObject;
class PlayerController;

class HighlightBlock : public Component {
public:
    LayerMask raycastMask;
    const Template* highlightTemplate = nullptr;  // the cube (scene data)
    Camera* mainCamera = nullptr;                 // the camera on this object, found at start
    PlayerController* playerController = nullptr;
    BlockRef lastBlock;
    Handle<GameObject> highlight;

    void Start() override;
    void Update() override;

    bool RaycastForwardWithoutSelf(float maxDist, RaycastHit& hit, bool place) const;
};

}  // namespace ew
