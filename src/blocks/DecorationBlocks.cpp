// Torch lights and decoration objects.
#include "blocks/DecorationBlocks.h"

#include "blocks/BlockObject.h"
#include "blocks/FenceBlocks.h"
#include "blocks/PlayerFacing.h"
#include "engine/render/Light.h"

namespace ew {
namespace {

Vector3 Cell(int x, int y, int z) { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

// A null object is ignored, which BlockTorchWall::BlockData relies on: its copy pointer starts as
// null and is passed here unchecked.
void AddTorchLight(GameObject* on) {
    if (!on) return;
    auto* light = on->AddComponent<Light>();
    light->type = LightType::Point;
    light->intensity = kTorchLightIntensity;
    light->range = kTorchLightRange;
    light->color = Vector4(1.0f, 0.72f, 0.38f, 1.0f);  // warm flame light
}

}  // namespace

// ---- standing torch --------------------------------------------------------------------------

MeshData& BlockTorch::FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    // The handle is the once-only guard: the top face can be meshed many times, but an object is
    // requested only while torchLight is empty. A failed creation leaves it empty, so the next
    // meshing tries again.
    if (!torchLight) {
        BlockObjectRequest request;
        request.templatePath = kTemplate;
        request.name = "TORCH LIGHT";
        request.localPosition = Cell(x, y, z) + Vector3(0, halfVoxSizeY, 0);  // the top of the stick
        request.ownerClass = ClassName();
        if (GameObject* h = CreateBlockObject(chunk, request)) {
            AddTorchLight(h);
            torchLight = h->handle();
        }
    }
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void BlockTorch::OnDestroy() { DestroyBlockObject(torchLight); }

// ---- wall torch ----------------------------------------------------------------------------

BlockTorchWall::BlockTorchWall() : BlockTorchWall(PlayerFacing::RoundedYRot()) {}

// halfVoxSizeX is inherited, so it has to be set in the body; an initializer list cannot name a
// base class's member.
BlockTorchWall::BlockTorchWall(int turnDegrees) : yRot(turnDegrees) { halfVoxSizeX = 0.5f; }

MeshData& BlockTorchWall::BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    // This runs in BlockData rather than in a face method, so the torch object is made even when
    // solid neighbours hide all six faces. The faces are added on every meshing, the object just
    // once.
    MeshData& m = AllUnhiddenFaces(*this, chunk, x, y, z, meshData);
    if (!wallTorchObject) {
        BlockObjectRequest request;
        request.templatePath = kTemplate;
        request.name = "WALL TORCH";
        request.localPosition = Cell(x, y, z);
        // Uses the turn fixed at construction, not the player's present facing, so meshing again
        // later cannot turn the torch; yRot 270 gives the angles (0, 270, 0).
        request.copyEuler = Vector3(0, static_cast<float>(yRot), 0);
        request.ownerClass = ClassName();
        GameObject* copy = nullptr;
        if (GameObject* h = CreateBlockObject(chunk, request, &copy)) {
            // The light goes on the copy, while the handle keeps the returned object h, which is
            // the one OnDestroy hands over.
            AddTorchLight(copy);
            wallTorchObject = h->handle();
        }
    }
    return m;
}

void BlockTorchWall::OnDestroy() { DestroyBlockObject(wallTorchObject); }

// ---- poop ----------------------------------------------------------------------------------

MeshData& BlockPoop::BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    MeshData& m = AllUnhiddenFaces(*this, chunk, x, y, z, meshData);
    if (!poopObject) {
        BlockObjectRequest request;
        request.templatePath = kTemplate;
        request.name = "POOP";
        request.localPosition = Cell(x, y, z);
        request.ownerClass = ClassName();
        if (GameObject* h = CreateBlockObject(chunk, request)) poopObject = h->handle();
    }
    return m;
}

void BlockPoop::OnDestroy() { DestroyBlockObject(poopObject); }

// ---- rainbow -------------------------------------------------------------------------------

BlockRainbow::BlockRainbow() : BlockRainbow(PlayerFacing::RoundedYRot() - 90) {}

// The default constructor passes the facing less 90 without wrapping it, so a facing of 0 is kept
// as -90 and 360 as 270.
BlockRainbow::BlockRainbow(int yRotDegrees) : yRot(yRotDegrees) { halfVoxSizeX = 0.5f; }

MeshData& BlockRainbow::FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    // Tied to the top face, unlike the poop and the wall torch: a meshing that skips this face
    // makes no rainbow.
    if (!rainbowObject) {
        BlockObjectRequest request;
        request.templatePath = kTemplate;
        request.name = "RAINBOW";
        request.localPosition = Cell(x, y, z);
        request.copyEuler = Vector3(0, static_cast<float>(yRot), 0);
        request.ownerClass = ClassName();
        if (GameObject* h = CreateBlockObject(chunk, request)) rainbowObject = h->handle();
    }
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void BlockRainbow::OnDestroy() { DestroyBlockObject(rainbowObject); }

}  // namespace ew
