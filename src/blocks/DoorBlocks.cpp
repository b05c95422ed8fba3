// Door objects.
#include "blocks/DoorBlocks.h"

#include "blocks/BlockObject.h"
#include "blocks/PlayerFacing.h"

namespace ew {

DoorLikeBlock::DoorLikeBlock() : DoorLikeBlock(PlayerFacing::RoundedYRot() - 90) {}

DoorLikeBlock::DoorLikeBlock(int yRotDegrees) : yRot(yRotDegrees) { halfVoxSizeX = 0.5f; }

MeshData& DoorLikeBlock::FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    if (!doorObject) {
        // Asked at meshing time because a virtual call from the base constructor would not reach
        // BlockTrapdoor's override.
        const bool tipped = Tipped();
        BlockObjectRequest request;
        request.templatePath = TemplatePath();
        request.name = "DOOR";
        // A door in a cell at y 5 is placed at 5 + halfVoxSizeY, with z angle 0; a trapdoor stays
        // at 5, with z angle 90.
        request.localPosition = Vector3(static_cast<float>(x), static_cast<float>(y) + (tipped ? 0.0f : halfVoxSizeY),
                                     static_cast<float>(z));
        request.copyEuler = Vector3(0, static_cast<float>(yRot), tipped ? 90.0f : 0.0f);
        request.ownerClass = ClassName();
        // If creation fails the handle stays empty, so the next top-face meshing tries again.
        if (GameObject* h = CreateBlockObject(chunk, request)) doorObject = h->handle();
    }
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void DoorLikeBlock::OnDestroy() { DestroyBlockObject(doorObject); }

}  // namespace ew
