/*
 * Holds a box of blocks and turns it into a single mesh. SetBlock clears the rendered flag, the
 * next Update sees that and calls Rebuild, which sets the flag again and lets each filled cell
 * append its geometry to one buffer. The flag starts out true, so code that fills blocks directly
 * must clear it or call Rebuild itself.
 */
#include "world/Cloud.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "world/BasicBlocks.h"
#include "world/World.h"

namespace ew::MoxVoxel {

BlockRef Cloud::GetBlock(int x, int y, int z) {
    if (InRange(x, y, z)) return blocks[Index(x, y, z)];
    if (!world) return NewBlock<BlockAir>();
    return world->GetBlock(x + worldPos.x, y + worldPos.y, z + worldPos.z);
}

void Cloud::SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty) {
    if (InRange(x, y, z)) {
        BlockRef& cell = blocks[Index(x, y, z)];
        // An occupied cell survives when onlyIfEmpty is set, yet the mesh is still marked for a
        // rebuild.
        if (!onlyIfEmpty || !cell) cell = std::move(block);
        rendered = false;
        return;
    }
    if (world) world->SetBlock(x + worldPos.x, y + worldPos.y, z + worldPos.z, std::move(block), onlyIfEmpty);
}

void Cloud::Update() {
    if (!rendered) Rebuild();
}

void Cloud::Rebuild() {
    rendered = true;
    MeshData buffer;
    // x outer, then z, then y inner
    for (int x = 0; x < CloudSizeX; ++x) {
        for (int z = 0; z < CloudSizeZ; ++z) {
            for (int y = 0; y < CloudSizeY; ++y) {
                BlockRef block = blocks[Index(x, y, z)];
                if (block) block->CloudData(this, x, y, z, buffer);
            }
        }
    }
    if (!filter) filter = gameObject()->GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    // Later rebuilds empty and refill this same mesh.
    if (!filter->mesh) filter->mesh = std::make_shared<Mesh>();
    Mesh& mesh = *filter->mesh;
    mesh.Clear();
    mesh.name = "Cloud";
    mesh.vertices = buffer.vertices;
    mesh.triangles = buffer.triangles;
    mesh.uv = buffer.uv;
    mesh.RecalculateNormals();
}

}  // namespace ew::MoxVoxel
