// Chunk streaming around a moving centre (the object that carries this component). Each frame
// either runs the deletion pass (one frame in eleven: chunks whose corner lies farther than 150
// from the centre on the ground plane are destroyed) or searches ten entries of a fixed near-to-far
// table of chunk offsets for the nearest missing chunk and builds the 3 x 3 chunks around it.
// The chunk-distance divider (1, 2 or 3 by quality) shortens the table.
//
// The loading overlay lives in the shell, above the world, so it is reached through two hooks.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "world/WorldPos.h"

namespace ew {

class World;

class LoadChunks : public Component {
public:
    static constexpr int chunksPerFrame = 1;
    static constexpr int framesTillDelete = 10;
    static constexpr float distanceBeforeDelete = 150.0f;
    static constexpr int kTableSize = 193;

    // Offsets in chunk units, ordered by x*x + z*z, then x, then z (all with x*x + z*z < 64).
    static const std::array<WorldPos, kTableSize>& chunkPositions();

    World* world = nullptr;
    std::vector<WorldPos> buildList;
    int timer = 0;
    int chunkI = 0;
    bool doneOnce = false;

    // The "Chunk Distance Divider" setting (1 when unset), asked at every search so that a level
    // changed in the settings applies at once.
    std::function<float()> chunkDistanceDivider;
    // The loading overlay: is it showing, and the request to hide it.
    std::function<bool()> loadingShowing;
    std::function<void()> hideLoading;
    // Chunks this component must not destroy although they are far from its centre (the ones a
    // server keeps for the players who joined it).
    std::function<bool(const WorldPos&)> keepChunk;
    // The chunks come from a server: this component neither makes nor destroys any.
    bool remoteWorld = false;
    // The game manager calls OnUpdate in its own order; until there is one, Update does.
    bool runOwnUpdate = true;

    void Update() override;
    void OnUpdate(float deltaTime);
    bool DeleteChunks();
    void FindChunksToLoad();
    void LoadAndRenderChunks();
    void BuildChunk(const WorldPos& pos);
};

}  // namespace ew
