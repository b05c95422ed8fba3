#include <gtest/gtest.h>

#include "ShapedFixture.h"
#include "blocks/DecorationBlocks.h"
#include "blocks/DoorBlocks.h"
#include "engine/render/Light.h"

namespace ew {
namespace {

using test::ChildNamed;
using test::FirstChild;
using test::Near;
using test::ShapedWorld;

const std::vector<const char*> kTemplates = {"Objects/Door",       "Objects/DoorBlue",  "Objects/DoorGreen",
                                             "Objects/DoorPink",   "Objects/DoorPurple", "Objects/DoorYellow",
                                             "Objects/Trapdoor",   "Objects/Ladder",    "Objects/Flame",
                                             "Objects/WallTorch",  "Objects/Poop",      "Objects/Rainbow",
                                             "Objects/Fire"};

// The yaw is rounded to a quarter turn and a quarter is taken off: 330 rounds to 360, and less 90
// that is 270. The turn goes on the copy, while the holder carries only the position.
TEST(DoorBlocks, ObjectTurnedToTheFacingLessAQuarterAndHalfABlockUp) {
    struct Case {
        float yaw;
        float doorYaw;
    };
    const Case cases[] = {{0, -90}, {90, 0}, {180, 90}, {270, 180}, {330, 270}};
    for (bool trapdoor : {false, true}) {
        for (const auto& c : cases) {
            ShapedWorld f(kTemplates);
            auto* chunk = f.Make(10, 20);
            // Must stay ahead of the next line, because the block takes its yRot from the facing
            // when it is constructed.
            ShapedWorld::Yaw(c.yaw);
            BlockRef door = trapdoor ? BlockRef(NewBlock<BlockTrapdoor>()) : BlockRef(NewBlock<BlockDoorBlue>());
            f.Place(13, 4, 25, door);
            f.Rebuild();
            GameObject* holder = ChildNamed(chunk->gameObject(), "DOOR");
            ASSERT_NE(holder, nullptr) << c.yaw;
            GameObject* copy = FirstChild(holder);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->name, trapdoor ? "copy of Objects/Trapdoor" : "copy of Objects/DoorBlue");
            // The chunk starts at x 10, z 20, so world cell (13, 4, 25) is local (3, 4, 5). A
            // door's holder sits half a block higher, at y 4.5; a trapdoor's stays at 4.
            const Vector3 cell(3, 4, 5);
            EXPECT_TRUE(Near(holder->transform().localPosition, trapdoor ? cell : cell + Vector3(0, 0.5f, 0))) << c.yaw;
            EXPECT_TRUE(Near(copy->transform().localPosition, Vector3(0)));
            // A trapdoor uses the same yaw as a door and is also rolled 90 degrees about z to lie
            // flat.
            const Quaternion want = math::Euler(0, c.doorYaw, trapdoor ? 90.0f : 0.0f);
            EXPECT_TRUE(Near(copy->transform().localRotation, want)) << c.yaw << " trapdoor " << trapdoor;
            EXPECT_TRUE(Near(holder->transform().position(), Vector3(13, trapdoor ? 4.0f : 4.5f, 25)));

            // meshed again: the same object, no second copy
            chunk->updateFromUser = true;
            f.Rebuild();
            // Every template copy adds an entry, so a count of 1 after two meshings shows that the
            // first object was kept.
            EXPECT_EQ(f.copied.size(), 1u);
            // removed: the object goes with it
            f.Remove(13, 4, 25);
            f.EndFrame();
            EXPECT_EQ(ChildNamed(chunk->gameObject(), "DOOR"), nullptr);
        }
    }
    // a blue door facing east stands unturned
    ShapedWorld f;
    ShapedWorld::Yaw(90);
    EXPECT_EQ(BlockDoorBlue().yRot, 0);
}

// The upper block is placed first, so the door's top face is covered the first time it is meshed
// and no object is made. Removing that block queues another rebuild, and this one makes the
// object.
TEST(DoorBlocks, ABlockAboveAtFirstMeshingSuppressesTheObjectUntilTheTopFaceShows) {
    for (bool trapdoor : {false, true}) {
        ShapedWorld f(kTemplates);
        auto* chunk = f.Make(0, 0);
        f.Place(2, 6, 2, NewBlock<Block>());
        f.Place(2, 5, 2, trapdoor ? BlockRef(NewBlock<BlockTrapdoor>()) : BlockRef(NewBlock<BlockDoor>()));
        f.Rebuild();
        EXPECT_EQ(ChildNamed(chunk->gameObject(), "DOOR"), nullptr);
        f.Remove(2, 6, 2);
        f.Rebuild();
        EXPECT_NE(ChildNamed(chunk->gameObject(), "DOOR"), nullptr);
    }
}

// Tile (42, 19) belongs to the atlas strip that is painted fully clear, so the cell's own cube
// stays invisible around the door object.
TEST(DoorBlocks, FlagsOfTheFamily) {
    const BlockRef kinds[] = {NewBlock<BlockDoor>(),     NewBlock<BlockDoorBlue>(),   NewBlock<BlockDoorGreen>(),
                              NewBlock<BlockDoorPink>(), NewBlock<BlockDoorPurple>(), NewBlock<BlockDoorYellow>()};
    for (const auto& k : kinds) {
        EXPECT_FALSE(k->IsFlammable()) << k->ClassName();
        EXPECT_TRUE(k->IsTransparent());
        EXPECT_FALSE(k->ShouldCollide());
        EXPECT_FALSE(k->IsSolid(Block::Direction::up));
        EXPECT_EQ(k->TexturePosition(Block::Direction::up), (Block::Tile{42, 19}));
    }
    EXPECT_TRUE(BlockTrapdoor().IsFlammable());
    EXPECT_TRUE(BlockLadder().IsFlammable());
    EXPECT_TRUE(BlockFence().IsFlammable());
    // Each element is wrapped in BlockRef because a braced list in a range-for needs one common
    // type.
    for (BlockRef k : {BlockRef(NewBlock<BlockTorch>()), BlockRef(NewBlock<BlockTorchWall>()), BlockRef(NewBlock<BlockPoop>()),
                       BlockRef(NewBlock<BlockRainbow>())}) {
        EXPECT_FALSE(k->IsFlammable()) << k->ClassName();
    }
    EXPECT_EQ(BlockDoorGreen().TemplatePath(), std::string("Objects/DoorGreen"));
}

// Unlike the object kinds, a torch draws its stick as block geometry: 6 faces of 4 corners make 24
// vertices, and the first x is 4 - 0.1 = 3.9. The light is on the holder itself, at the stick's
// top, 3 + 0.5 = 3.5.
TEST(DecorationBlocks, TorchStickAndLightAtItsTop) {
    ShapedWorld f(kTemplates);
    auto* chunk = f.Make(0, 0);
    f.Place(4, 3, 4, NewBlock<BlockTorch>());
    f.Rebuild();
    MeshData m;
    chunk->Cell(4, 3, 4)->BlockData(chunk, 4, 3, 4, m);
    EXPECT_EQ(m.vertices.size(), 24u);  // the 0.2 x 1 x 0.2 stick, in the opaque mesh
    EXPECT_FLOAT_EQ(m.vertices[0].x, 3.9f);
    EXPECT_EQ(chunk->filter->mesh->vertices.size(), 24u);
    GameObject* holder = ChildNamed(chunk->gameObject(), "TORCH LIGHT");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(Near(holder->transform().localPosition, {4, 3.5f, 4}));
    auto* light = holder->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->intensity, 2.0f);
    EXPECT_EQ(light->range, 9.0f);
    EXPECT_EQ(FirstChild(holder)->name, "copy of Objects/Flame");
    f.Remove(4, 3, 4);
    f.EndFrame();
    EXPECT_EQ(ChildNamed(chunk->gameObject(), "TORCH LIGHT"), nullptr);
    EXPECT_TRUE(f.engine.scene().FindObjectsOfType<Light>().empty());
}

TEST(DecorationBlocks, WallTorchRainbowPoopAndLadderObjects) {
    struct Case {
        const char* name;
        // A function rather than a finished block, so that construction happens inside the loop,
        // after the yaw is set to 180. The wall torch and ladder then turn by 180, the rainbow by
        // 180 - 90 = 90, and the poop not at all.
        BlockRef (*make)();
        int y;
        float copyYaw;
        bool lightOnCopy;
    };
    const Case cases[] = {
        {"WALL TORCH", [] { return BlockRef(NewBlock<BlockTorchWall>()); }, 3, 180, true},
        {"RAINBOW", [] { return BlockRef(NewBlock<BlockRainbow>()); }, 3, 90, false},
        {"POOP", [] { return BlockRef(NewBlock<BlockPoop>()); }, 0, 0, false},  // made in the bottom layer too
        {"LADDER", [] { return BlockRef(NewBlock<BlockLadder>()); }, 0, 180, false},
    };
    for (const auto& c : cases) {
        ShapedWorld f(kTemplates);
        auto* chunk = f.Make(0, 0);
        ShapedWorld::Yaw(180);
        BlockRef b = c.make();
        chunk->Cell(6, c.y, 2) = b;  // straight into the cell: the bottom layer cannot be edited
        // Writing the cell directly bypasses the user-edit path, so the column height and the
        // meshing are done by hand here.
        chunk->RaiseHeight(6, c.y, 2);
        chunk->UpdateChunkFromUser();
        GameObject* holder = ChildNamed(chunk->gameObject(), c.name);
        ASSERT_NE(holder, nullptr) << c.name;
        EXPECT_TRUE(Near(holder->transform().localPosition, {6, static_cast<float>(c.y), 2})) << c.name;
        GameObject* copy = FirstChild(holder);
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_TRUE(Near(copy->transform().localRotation, math::Euler(0, c.copyYaw, 0))) << c.name;
        EXPECT_EQ(copy->GetComponent<Light>() != nullptr, c.lightOnCopy) << c.name;
        if (c.lightOnCopy) {
            EXPECT_EQ(copy->GetComponent<Light>()->range, 9.0f);
        }
        // all of them are see-through cells in the no-walk mesh
        ASSERT_TRUE(chunk->transparentNoWalkFilter) << c.name;
        EXPECT_EQ(chunk->transparentNoWalkFilter->mesh->vertices.size(), 24u) << c.name;
        // The bottom layer cannot be edited, so the block's removal hook is called directly in
        // place of Remove.
        b->OnDestroy();
        f.EndFrame();
        EXPECT_EQ(ChildNamed(chunk->gameObject(), c.name), nullptr) << c.name;
    }
}

// The test's own reference keeps the block alive after its chunk is gone. Putting the same
// instance into a new chunk shows that it makes a fresh object once its old handle is empty.
TEST(DecorationBlocks, ObjectsGoWithTheirChunkAndComeBackWhenMeshedAgain) {
    ShapedWorld f(kTemplates);
    auto* chunk = f.Make(0, 0);
    auto rainbow = NewBlock<BlockRainbow>();
    f.Place(1, 2, 1, rainbow);
    f.Rebuild();
    ASSERT_TRUE(rainbow->rainbowObject);
    f.world->DestroyChunk(0, 0, 0);
    EXPECT_FALSE(rainbow->rainbowObject);  // the handle reads empty, not dangling
    (void)chunk;
    auto* again = f.Make(0, 0);
    again->Cell(1, 2, 1) = rainbow;
    again->RaiseHeight(1, 2, 1);
    again->UpdateChunkFromUser();
    EXPECT_NE(ChildNamed(again->gameObject(), "RAINBOW"), nullptr);
}

TEST(DecorationBlocks, ABlockPushedUpOntoAnObjectKindRemovesItsObject) {
    // Placing onto a solid block puts the new block one cell higher; what stood there must go
    // with its scene object instead of leaving the object behind.
    ShapedWorld f(kTemplates);
    auto* chunk = f.Make(0, 0);
    f.Place(3, 4, 3, NewBlock<Block>());
    f.Place(3, 5, 3, NewBlock<BlockTorchWall>());
    f.Rebuild();
    ASSERT_NE(ChildNamed(chunk->gameObject(), "WALL TORCH"), nullptr);
    f.Place(3, 4, 3, NewBlock<Block>());  // lands at y 5, over the wall torch
    f.EndFrame();
    EXPECT_EQ(ChildNamed(chunk->gameObject(), "WALL TORCH"), nullptr);
    // The wall torch's light is on the template copy below the holder, so finding no Light shows
    // that the children went too.
    EXPECT_TRUE(f.engine.scene().FindObjectsOfType<Light>().empty());
}

}  // namespace
}  // namespace ew
