// Chunk streaming: the near-to-far table, the search, the 3 x 3 builds and the deletion pass.
#include "world/LoadChunks.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew {

using MoxVoxel::Chunk;

// Built once, on first use. The x and z tie-breaks make the order fully determined, and exactly
// 193 offsets satisfy the radius test, so the table has no unused tail.
const std::array<WorldPos, LoadChunks::kTableSize>& LoadChunks::chunkPositions() {
    static const std::array<WorldPos, kTableSize> table = [] {
        std::vector<WorldPos> v;
        for (int x = -8; x <= 8; ++x) {
            for (int z = -8; z <= 8; ++z) {
                if (x * x + z * z < 64) v.emplace_back(x, 0, z);
            }
        }
        std::sort(v.begin(), v.end(), [](const WorldPos& a, const WorldPos& b) {
            int da = a.x * a.x + a.z * a.z, db = b.x * b.x + b.z * b.z;
            if (da != db) return da < db;
            if (a.x != b.x) return a.x < b.x;
            return a.z < b.z;
        });
        std::array<WorldPos, kTableSize> out{};
        std::copy_n(v.begin(), std::min<std::size_t>(v.size(), kTableSize), out.begin());
        return out;
    }();
    return table;
}

void LoadChunks::Update() {
    if (runOwnUpdate) OnUpdate(Time::deltaTime());
}

void LoadChunks::OnUpdate(float) {
    if (remoteWorld) {
        if (hideLoading) hideLoading();
        return;
    }
    // A deletion pass takes the whole frame, so nothing is searched or built in it.
    if (DeleteChunks()) return;
    FindChunksToLoad();
    LoadAndRenderChunks();
    if (hideLoading) hideLoading();
}

bool LoadChunks::DeleteChunks() {
    if (timer < framesTillDelete) {
        ++timer;
        return false;
    }
    if (world) {
        Vector3 c = transform().position();
        Vector3 centre(c.x, 0, c.z);
        // Keys are gathered first and destroyed afterwards, because removing entries during
        // ForEach could clear the slots being walked.
        std::vector<WorldPos> doomed;
        world->chunks.ForEach([&](const WorldPos& key, Chunk*) {
            Vector3 corner(static_cast<float>(key.x), 0, static_cast<float>(key.z));
            if (glm::distance(corner, centre) > distanceBeforeDelete && !(keepChunk && keepChunk(key)))
                doomed.push_back(key);
        });
        for (const WorldPos& key : doomed) world->DestroyChunk(key.x, key.y, key.z);
    }
    timer = 0;
    return true;
}

void LoadChunks::FindChunksToLoad() {
    if (!world) return;
    Vector3 c = transform().position();
    WorldPos p;
    // Floor rather than truncation keeps negative positions in the right chunk: x = -1 gives
    // -chunkSizeX, where truncation would give 0.
    p.x = static_cast<int>(std::floor(c.x / static_cast<float>(Chunk::chunkSizeX))) * Chunk::chunkSizeX;
    p.y = static_cast<int>(std::floor(c.y / static_cast<float>(Chunk::chunkSizeY))) * Chunk::chunkSizeY;
    p.z = static_cast<int>(std::floor(c.z / static_cast<float>(Chunk::chunkSizeZ))) * Chunk::chunkSizeZ;
    float d = chunkDistanceDivider ? chunkDistanceDivider() : 1.0f;
    const auto& table = chunkPositions();
    for (int i = 0; i < 10; ++i) {
        // The divider must be at least 1 to keep the index inside the table. At 1 the last index
        // is 192; at 3 the limit is 64.33, so indices 0 to 64 are searched.
        if (!(static_cast<float>(kTableSize) / d > static_cast<float>(i + chunkI))) break;
        const WorldPos& o = table[static_cast<std::size_t>(i + chunkI)];
        WorldPos q(p.x + o.x * Chunk::chunkSizeX, 0, p.z + o.z * Chunk::chunkSizeZ);
        Chunk* existing = world->chunks.Find(q);
        // A chunk that exists but is not rendered is queued too, so that BuildChunk can supply its
        // missing neighbours. Returning here leaves chunkI alone, and the next search covers the
        // same ten entries again.
        if (!existing || !existing->rendered) {
            buildList.push_back(q);
            return;
        }
    }
    // Reached only when this window had nothing to queue. The window moves on even past the
    // divided limit, so a full sweep takes twenty such searches (chunkI reaches 200) at any
    // divider, and then starts again from the nearest entry.
    chunkI += 10;
    if (chunkI >= kTableSize) {
        doneOnce = true;
        chunkI = 0;
    }
}

void LoadChunks::LoadAndRenderChunks() {
    if (!buildList.empty()) {
        WorldPos pos = buildList.front();
        // The search runs just before this in OnUpdate, so a position it queues into an empty list
        // is built in the same frame.
        buildList.erase(buildList.begin());
        BuildChunk(pos);
    } else if (doneOnce && loadingShowing && loadingShowing() && hideLoading) {
        hideLoading();
    }
}

void LoadChunks::BuildChunk(const WorldPos& pos) {
    if (!world) return;
    // The world is one chunk high: for pos.y = 0 the loop visits the layers below, at and above,
    // and the range check keeps just y = 0.
    for (int y = pos.y - Chunk::chunkSizeY; y <= pos.y + Chunk::chunkSizeY; y += Chunk::chunkSizeY) {
        if (y < 0 || y >= Chunk::chunkSizeY) continue;
        for (int x = pos.x - Chunk::chunkSizeX; x <= pos.x + Chunk::chunkSizeX; x += Chunk::chunkSizeX) {
            for (int z = pos.z - Chunk::chunkSizeZ; z <= pos.z + Chunk::chunkSizeZ; z += Chunk::chunkSizeZ) {
                // Chunks already present are left untouched, so overlapping 3 x 3 areas can be
                // built repeatedly.
                if (!world->chunks.Contains(WorldPos(x, y, z))) world->CreateChunk(x, y, z);
            }
        }
    }
}

}  // namespace ew
