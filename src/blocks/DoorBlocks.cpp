// Door objects.
#include "blocks/DoorBlocks.h"

#include "blocks/BlockObject.h"
#include "blocks/PlayerFacing.h"

namespace ew {

DoorLikeBlock::DoorLikeBlock() : DoorLikeBlock(PlayerFacing::RoundedYRot() - 90) {}

DoorLikeBlock::DoorLikeBlock(int yRotDegrees) : yRot(yRotDegrees) { halfVoxSizeX = 0.5f; }

MeshData& DoorLikeBlock::FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    if (!doorObject) {
        const bool tipped = Tipped();
        BlockObjectSpec spec;
        spec.templatePath = TemplatePath();
        spec.name = "DOOR";
        spec.localPosition = Vector3(static_cast<float>(x), static_cast<float>(y) + (tipped ? 0.0f : halfVoxSizeY),
                                     static_cast<float>(z));
        spec.copyEuler = Vector3(0, static_cast<float>(yRot), tipped ? 90.0f : 0.0f);
        spec.ownerClass = ClassName();
        if (GameObject* h = CreateBlockObject(chunk, spec)) doorObject = h->handle();
    }
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void DoorLikeBlock::OnDestroy() { DestroyBlockObject(doorObject); }

}  // namespace ew
