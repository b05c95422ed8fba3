// The fire pass (BlockFire::OnUpdate) per frame over a chunk full of burning leaves: 1,000 fires
// (10 x 10 columns, 10 layers), each with its real fire object, advanced at 60 frames a second
// until every fire has burnt away. Two runs: all lit in the same frame (so all spread in the same
// frame each second and all burn away in one frame: the worst case), and lit over three seconds
// (a steady blaze). Prints per-frame percentiles; nothing is asserted.
#include <chrono>
#include <cstdio>
#include <vector>

#include "../world/BenchUtil.h"
#include "blocks/ShapedTemplates.h"
#include "blocks/CubeBlocks.h"
#include "blocks/FireBlocks.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace {

using namespace ew;
using Clock = std::chrono::steady_clock;

void Run(const char* label, bool staggered) {
    Engine engine;
    Random::InitState(1);
    RegisterShapedTemplates(engine.scene());
    World* world = engine.scene().CreateObject("World")->AddComponent<World>();
    for (int x = -10; x <= 10; x += 10)
        for (int z = -10; z <= 10; z += 10) world->CreateChunk(x, 0, z);
    MoxVoxel::Chunk* chunk = world->chunks.Find(WorldPos(0, 0, 0));
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            for (int y = 11; y <= 20; ++y) world->SetBlockFromUser(x, y, z, NewBlock<BlockLeaves>());
    std::vector<WorldPos> cells;
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            for (int y = 11; y <= 20; ++y) cells.emplace_back(x, y, z);

    const float dt = 1.0f / 60.0f;
    std::vector<double> frameMs;
    std::size_t lit = 0, peak = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        // light the leaves: all at once, or a third of a second's share each frame over three seconds
        const std::size_t want = staggered ? std::min(cells.size(), static_cast<std::size_t>((frame + 1) * 1000 / 180)) : cells.size();
        for (; lit < want; ++lit) {
            const WorldPos& p = cells[lit];
            BlockRef b = world->GetBlock(p);
            if (dynamic_cast<BlockFire*>(b.get())) continue;  // already caught from a neighbour
            world->SetBlockFromUser(p, BlockFire::Make(b));
        }
        chunk->UpdateChunkFromUser();  // meshes the new fires (their objects, their positions)
        peak = std::max(peak, BlockFire::FireList().size());
        const auto t0 = Clock::now();
        BlockFire::OnUpdate(dt);
        const auto t1 = Clock::now();
        if (!BlockFire::FireList().empty() || frame < 200) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        engine.Frame(dt);
        if (lit >= cells.size() && BlockFire::FireList().empty()) break;
    }
    std::printf("%-28s fires at peak %5zu  frames %5zu  fire pass per frame: p50 %.3f ms  p99 %.3f ms  max %.3f ms\n",
                label, peak, frameMs.size(), bench::Percentile(frameMs, 0.5), bench::Percentile(frameMs, 0.99),
                bench::Percentile(frameMs, 1.0));
    BlockFire::FireList().clear();
}

}  // namespace

int main() {
    Run("1,000 leaves lit at once", false);
    Run("1,000 leaves lit over 3 s", true);
    return 0;
}
