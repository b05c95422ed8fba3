// Small block kinds for the world tests: the world layer knows only the base kinds, so the
// routing flags are set up here.
#pragma once

#include "engine/scene/Engine.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew::test {

// A chunk with no world: everything outside its box reads as air. Mesh() meshes one cell.
struct LoneChunk {
    Engine engine;
    MoxVoxel::Chunk* chunk;
    LoneChunk() {
        GameObject* go = engine.scene().CreateObject("Chunk");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshCollider>();
        chunk = go->AddComponent<MoxVoxel::Chunk>();
    }
    MeshData Mesh(int x, int y, int z) {
        MeshData m;
        chunk->Cell(x, y, z)->BlockData(chunk, x, y, z, m);
        return m;
    }
};

class Stone : public Block {
public:
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SeeThrough : public Block {  // glass-like: transparent, collides, not solid
public:
    bool IsTransparent() override { return true; }
    bool IsSolid(Direction) override { return false; }
};

class Weed : public Block {  // plant-like: transparent, no collision, grass
public:
    int destroyed = 0;
    bool IsTransparent() override { return true; }
    bool ShouldCollide() override { return false; }
    bool IsGrass() override { return true; }
    bool IsSolid(Direction) override { return false; }
    void OnDestroy() override { ++destroyed; }
};

class Wet : public Block {
public:
    bool IsWater() override { return true; }
    bool IsSolid(Direction) override { return false; }
};

class Flame : public Block {
public:
    Flame() { isFire = true; }
};

// An engine with one world object in it.
struct WorldFixture {
    Engine engine;
    World* world;
    WorldFixture() { world = engine.scene().CreateObject("World")->AddComponent<World>(); }
    MoxVoxel::Chunk* Make(int x, int z) {
        world->CreateChunk(x, 0, z);
        return world->chunks.Find(WorldPos(x, 0, z));
    }
};

inline std::size_t Verts(const MeshFilter* f) { return f && f->mesh ? f->mesh->vertices.size() : 0; }

}  // namespace ew::test
