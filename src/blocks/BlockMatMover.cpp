/*
 * Turns a strip position into a texture offset for the renderer: strip (2, 3) gives (0.2, -0.05);
 * without a renderer nothing changes.
 */
#include "blocks/BlockMatMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

namespace ew {

Vector2 BlockMatMover::Offset(std::int32_t xPos, std::int32_t yPos) {
    return Vector2(static_cast<float>(xPos) * 0.1f, static_cast<float>(yPos) * (-1.0f / 60.0f));
}

void BlockMatMover::Apply() {
    MeshRenderer* r = renderer ? renderer : GetComponent<MeshRenderer>();
    if (r) r->textureOffset = Offset(XPos, YPos);
}

}  // namespace ew
