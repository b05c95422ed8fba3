// Chunk cells, edits, and the rebuild of its four meshes.
#include "world/Chunk.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "world/BasicBlocks.h"
#include "world/WaterLevel.h"
#include "world/World.h"

namespace ew::MoxVoxel {
namespace {

bool IsAir(const Block* b) { return b == nullptr || dynamic_cast<const BlockAir*>(b) != nullptr; }

std::shared_ptr<Mesh> MeshFrom(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    mesh->RecalculateNormals();
    return mesh;
}

void Fill(Mesh& mesh, const MeshData& data) {
    mesh.Clear();
    mesh.vertices = data.vertices;
    mesh.triangles = data.triangles;
    mesh.uv = data.uv;
    mesh.RecalculateNormals();
}

void ClearData(MeshData& m) {
    m.vertices.clear();
    m.triangles.clear();
    m.uv.clear();
    m.colliderVertices.clear();
    m.colliderTriangles.clear();
    m.useRenderDataForCol = true;
}

std::vector<Chunk::RebuildBuffers*>& FreeBuffers() {
    static auto* list = new std::vector<Chunk::RebuildBuffers*>();
    return *list;
}

}  // namespace

void Chunk::RebuildBuffers::Reset() {
    for (MeshData* m : {&opaque, &water, &transparent, &noWalk}) ClearData(*m);
    o = &opaque;
    w = &water;
    t = &transparent;
    n = &noWalk;
    metWater = metTransparent = metNoWalk = false;
}

void Chunk::BuffersReturn::operator()(RebuildBuffers* r) const {
    auto& free = FreeBuffers();
    // a few sets cover the rebuilds that run at once; more would only hold memory
    if (free.size() >= 16) {
        delete r;
        return;
    }
    r->Reset();
    free.push_back(r);
}

Chunk::PooledBuffers Chunk::AcquireBuffers() {
    auto& free = FreeBuffers();
    if (free.empty()) return PooledBuffers(new RebuildBuffers());
    RebuildBuffers* r = free.back();
    free.pop_back();
    return PooledBuffers(r);
}

void Chunk::Awake() {
    filter = GetComponent<MeshFilter>();
    col = GetComponent<MeshCollider>();
    if (filter && !filter->mesh) filter->mesh = std::make_shared<Mesh>();
}

void Chunk::Update() {
    if (update) {
        update = false;
        UpdateChunk();
    } else if (updateFromUser) {
        updateFromUser = false;
        UpdateChunkFromUser();
    }
}

BlockRef Chunk::GetBlock(int x, int y, int z) {
    if (InRange(x, y, z)) return Cell(x, y, z);
    if (world) return world->GetBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
    return NewBlock<BlockAir>();
}

void Chunk::CacheNeighbours() {
    neighboursCached_ = world != nullptr;
    if (!world) return;
    neighbours_[0] = world->chunks.Find(WorldPos(worldPos.x - chunkSizeX, worldPos.y, worldPos.z));
    neighbours_[1] = world->chunks.Find(WorldPos(worldPos.x + chunkSizeX, worldPos.y, worldPos.z));
    neighbours_[2] = world->chunks.Find(WorldPos(worldPos.x, worldPos.y, worldPos.z - chunkSizeZ));
    neighbours_[3] = world->chunks.Find(WorldPos(worldPos.x, worldPos.y, worldPos.z + chunkSizeZ));
}

Block* Chunk::PeekOutside(int x, int y, int z) {
    if (neighboursCached_ && InRangeY(y)) {
        Chunk* n = nullptr;
        if (InRangeZ(z)) {
            if (x >= -chunkSizeX && x < 0) {
                n = neighbours_[0];
                x += chunkSizeX;
            } else if (x >= chunkSizeX && x < 2 * chunkSizeX) {
                n = neighbours_[1];
                x -= chunkSizeX;
            } else {
                return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
            }
        } else if (InRangeX(x)) {
            if (z >= -chunkSizeZ && z < 0) {
                n = neighbours_[2];
                z += chunkSizeZ;
            } else if (z >= chunkSizeZ && z < 2 * chunkSizeZ) {
                n = neighbours_[3];
                z -= chunkSizeZ;
            } else {
                return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
            }
        } else {
            return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
        }
        return n ? n->blocks[Index(x, y, z)].get() : nullptr;
    }
    if (world) return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
    return nullptr;
}

void Chunk::SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty) {
    if (!InRange(x, y, z)) {
        if (world) world->SetBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z, std::move(block), onlyIfEmpty);
        return;
    }
    BlockRef& cell = Cell(x, y, z);
    if (!onlyIfEmpty || !cell) cell = std::move(block);
    update = true;
}

void Chunk::RaiseHeight(int x, int y, int z) {
    maxHeight = std::max(maxHeight, y);
    if (InRangeX(x) && InRangeZ(z)) BlockHeight(x, z) = std::max(BlockHeight(x, z), y);
}

void Chunk::SetBlockFromUser(int x, int y, int z, BlockRef block) {
    if (!InRange(x, y, z)) {
        if (world) world->SetBlockFromUser(worldPos.x + x, worldPos.y + y, worldPos.z + z, std::move(block));
        return;
    }
    BlockRef& cell = Cell(x, y, z);
    const bool newIsFire = block && block->isFire;
    if (!cell) {
        cell = std::move(block);
    } else if (IsAir(block.get()) || IsAir(cell.get()) || newIsFire || cell->isFire ||
               static_cast<float>(y) == WaterHeight()) {
        // a fire keeps the block it covers inside itself, so that block is not destroyed
        if (!newIsFire) cell->OnDestroy();
        cell = std::move(block);
    } else if (cell->IsGrass()) {
        cell->OnDestroy();
        cell = std::move(block);
        RaiseHeight(x, y, z);
    } else if (InRangeY(y + 1)) {
        // a solid block is in the way: the new one goes on top of it. Whatever stood there is
        // removed properly, so that a door, torch or fire above takes its scene object with it.
        BlockRef& above = Cell(x, y + 1, z);
        if (above && above != block) above->OnDestroy();
        above = std::move(block);
        RaiseHeight(x, y + 1, z);
    }
    updateFromUser = true;
}

void Chunk::SetBlocksUnmodified() {
    for (auto& b : blocks) {
        if (b) b->changed = false;
    }
}

int Chunk::NonEmptyCells() const {
    return static_cast<int>(std::count_if(blocks.begin(), blocks.end(), [](const BlockRef& b) { return b != nullptr; }));
}

void Chunk::UpdateChunk() { StartRoutine(UpdateChunkRoutine()); }

void Chunk::BeginRebuild() {
    if (maxHeight >= chunkSizeY) maxHeight = chunkSizeY - 1;
    rendered = true;
}

void Chunk::AddCell(Rebuild& r, Block& block, int x, int y, int z) {
    if (block.IsWater()) {
        if (!waterChunk) CreateWaterChunk();
        r.metWater = true;
        r.w = &block.BlockData(this, x, y, z, *r.w);
    } else if (!block.IsTransparent()) {
        r.o = &block.BlockData(this, x, y, z, *r.o);
    } else if (block.ShouldCollide()) {
        if (!transparentChunk) CreateTransparencyChunk();
        hadTransparency = true;
        r.metTransparent = true;
        r.t = &block.BlockData(this, x, y, z, *r.t);
    } else {
        if (!transparentNoWalkChunk) CreateTransparencyNoWalkChunk();
        hadNoWalkTransparency = true;
        r.metNoWalk = true;
        r.n = &block.BlockData(this, x, y, z, *r.n);
    }
}

void Chunk::Upload(Rebuild& r) {
    lastOpaqueQuads_ = r.opaque.vertices.size() / 4;
    RenderMesh(*r.o, *r.t, r.metTransparent);
    if (r.metWater) {
        RenderWater(*r.w);
        hadWater = true;
    } else if (hadWater) {
        // the last water block went: do not leave a stale water sheet drawn
        RenderWater(*r.w);
        hadWater = false;
    }
    if (r.metTransparent) {
        RenderTransparency(*r.t);
    } else if (hadTransparency) {
        RenderTransparency(*r.t);
        hadTransparency = false;
    }
    if (r.metNoWalk) {
        RenderNoWalkTransparency(*r.n);
    } else if (hadNoWalkTransparency) {
        RenderNoWalkTransparency(*r.n);
        hadNoWalkTransparency = false;
    }
}

void Chunk::UpdateChunkFromUser() {
    PooledBuffers r = AcquireBuffers();
    BuildMeshData(*r);
    Upload(*r);
}

void Chunk::ReserveFor(Rebuild& r) const {
    const std::size_t quads = std::max<std::size_t>(lastOpaqueQuads_ + lastOpaqueQuads_ / 8, 64);
    if (r.opaque.vertices.capacity() < quads * 4) r.opaque.Reserve(quads);
}

void Chunk::BuildMeshData(Rebuild& r) {
    BeginRebuild();
    ReserveFor(r);
    CacheNeighbours();
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) {
            int top = std::min(BlockHeight(x, z), chunkSizeY - 1);
            for (int y = 0; y <= top; ++y) {
                Block* b = Cell(x, y, z).get();
                if (b) AddCell(r, *b, x, y, z);
            }
        }
    }
    neighboursCached_ = false;
}

Routine Chunk::UpdateChunkRoutine() {
    BeginRebuild();
    PooledBuffers buffers = AcquireBuffers();
    Rebuild& r = *buffers;
    ReserveFor(r);
    CacheNeighbours();
    int count = 0;
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) {
            for (int y = 0; y <= std::min(BlockHeight(x, z), chunkSizeY - 1); ++y) {
                Block* b = Cell(x, y, z).get();
                if (!b) continue;
                AddCell(r, *b, x, y, z);
                if (++count >= chunksPerFrame) {
                    neighboursCached_ = false;
                    co_await EndOfFrame{};
                    CacheNeighbours();
                    count = 0;
                }
            }
        }
    }
    neighboursCached_ = false;
    Upload(r);
    buffers.reset();
    co_await EndOfFrame{};
}

void Chunk::RenderMesh(MeshData& meshData, MeshData& transparentData, bool hasTransparency) {
    if (filter) {
        if (!filter->mesh) filter->mesh = std::make_shared<Mesh>();
        Fill(*filter->mesh, meshData);
    }
    if (!col) return;
    col->sharedMesh.reset();
    auto opaqueCollision = MeshFrom(meshData.colliderVertices, meshData.colliderTriangles);
    col->sharedMesh = opaqueCollision;
    if (!hasTransparency) return;

    auto transparentCollision =
        MeshFrom(transparentData.colliderVertices, transparentData.colliderTriangles);
    const Matrix4 toCollider = col->transform().worldToLocalMatrix();
    auto combined = std::make_shared<Mesh>();
    auto append = [&](const Mesh& part, const Matrix4& m) {
        int base = static_cast<int>(combined->vertices.size());
        for (const Vector3& v : part.vertices) combined->vertices.push_back(Vector3(m * Vector4(v, 1.0f)));
        for (int t : part.triangles) combined->triangles.push_back(t + base);
    };
    combined->vertices.reserve(transparentCollision->vertices.size() + opaqueCollision->vertices.size());
    Transform* transparentHolder = transparentFilter ? &transparentFilter->transform() : &transform();
    append(*transparentCollision, toCollider * transparentHolder->localToWorldMatrix());
    append(*opaqueCollision, toCollider * (filter ? filter->transform() : transform()).localToWorldMatrix());
    combined->RecalculateNormals();
    col->sharedMesh = combined;
}

void Chunk::RenderWater(MeshData& meshData) {
    if (MeshFilter* f = waterFilter.Get()) Fill(*f->mesh, meshData);
}

void Chunk::RenderTransparency(MeshData& meshData) {
    if (MeshFilter* f = transparentFilter.Get()) Fill(*f->mesh, meshData);
}

void Chunk::RenderNoWalkTransparency(MeshData& meshData) {
    MeshFilter* f = transparentNoWalkFilter.Get();
    if (!f) return;
    Fill(*f->mesh, meshData);
    if (MeshCollider* c = transparentNoWalkCollider.Get()) {
        c->sharedMesh = MeshFrom(meshData.colliderVertices, meshData.colliderTriangles);
    }
}

GameObject* Chunk::CreateChild(const Template* t, const char* name, const char* material, bool withCollider) {
    GameObject* child = nullptr;
    if (t) child = scene().Instantiate(t, transform().position(), transform().rotation(), gameObject());
    if (!child) {
        child = scene().CreateObject(name, gameObject());
        child->AddComponent<MeshFilter>();
        child->AddComponent<MeshRenderer>()->material = material;
        if (withCollider) child->AddComponent<MeshCollider>();
    }
    child->transform().localPosition = Vector3(0);
    child->transform().localRotation = Quaternion(1, 0, 0, 0);
    if (MeshFilter* f = child->GetComponent<MeshFilter>(); f && !f->mesh) f->mesh = std::make_shared<Mesh>();
    return child;
}

void Chunk::CreateWaterChunk() {
    GameObject* child = CreateChild(waterTemplate, "Water", kWaterMaterial, false);
    waterChunk = child->handle();
    if (auto* f = child->GetComponent<MeshFilter>()) waterFilter = f->handle<MeshFilter>();
}

void Chunk::CreateTransparencyChunk() {
    GameObject* child = CreateChild(transparentTemplate, "Transparent", kTransparentMaterial, false);
    transparentChunk = child->handle();
    if (auto* f = child->GetComponent<MeshFilter>()) transparentFilter = f->handle<MeshFilter>();
}

void Chunk::CreateTransparencyNoWalkChunk() {
    GameObject* child = CreateChild(transparentNoWalkTemplate, "NoWalk", kNoWalkMaterial, true);
    transparentNoWalkChunk = child->handle();
    if (auto* f = child->GetComponent<MeshFilter>()) transparentNoWalkFilter = f->handle<MeshFilter>();
    if (auto* c = child->GetComponent<MeshCollider>()) transparentNoWalkCollider = c->handle<MeshCollider>();
}

}  // namespace ew::MoxVoxel
