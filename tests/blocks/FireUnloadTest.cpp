// A fire whose chunk unloads before it was ever meshed has no cell to burn away in: it leaves the
// fire list with the chunk instead of staying there for the rest of the game. A fire that was
// meshed keeps its place until its burning away finds the chunk gone.
#include <gtest/gtest.h>

#include "ShapedFixture.h"
#include "blocks/CubeBlocks.h"

namespace ew {
namespace {

using test::ShapedWorld;

TEST(FireUnload, AFireNeverMeshedLeavesTheListWithItsChunk) {
    for (bool meshed : {false, true}) {
        ShapedWorld f({"Objects/Fire"});
        f.Make(0, 0);
        f.Place(3, 5, 3, NewBlock<BlockLeaves>());
        f.Place(3, 6, 3, BlockFire::Make(f.world->GetBlock(3, 5, 3)));
        if (meshed) f.Rebuild();
        ASSERT_EQ(BlockFire::FireList().size(), 1u);
        f.world->DestroyChunk(0, 0, 0);
        EXPECT_EQ(BlockFire::FireList().size(), meshed ? 1u : 0u) << (meshed ? "meshed" : "never meshed");
        for (int i = 0; i < 16; ++i) BlockFire::OnUpdate(0.25f);
        EXPECT_TRUE(BlockFire::FireList().empty()) << "burning away with the chunk gone ends it";
    }
}

}  // namespace
}  // namespace ew
