// Round trips through the mapping layer and the generic graph: identity, cycles, odd values.
#include "SampleModel.h"

#include "engine/core/Log.h"
#include "engine/nrbf/Dictionary.h"
#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ew::nrbf {
namespace {

using namespace sample;

// Builds small sample saves, serialises them through the map from SampleMap, and checks the bytes
// by three routes: typed objects from Deserialize, the generic graph from Decode, and JSON text
// rendered from that graph. Encode and FromGraph close the loop, so a graph can be turned back
// into bytes or into a Save, even after a slot in it was changed. One table-driven test checks the
// dictionary size function without any save.
TEST(NrbfRoundTrip, SharedReferencesCyclesAndOddValuesSurvive) {
    Save s;
    auto f1 = Make<BlockFence>();
    auto f2 = Make<BlockFence>();
    f1->targetFence = f2;
    f2->previousFence = f1;  // a cycle
    f2->pos = {-10, 0, 2147483647};
    f2->fencePanelHeight = -0.0f;
    auto wrapped = Make<BlockBase>();
    wrapped->startX = -7;
    auto fire = Make<BlockFire>();
    fire->overrideBlock = wrapped;  // shared with the dictionary
    fire->yRot = -90;
    auto nan = Make<BlockGrass>();
    nan->halfVoxSizeX = std::numeric_limits<float>::quiet_NaN();
    nan->halfVoxSizeY = -std::numeric_limits<float>::infinity();
    // The checks below index by this order, so a new entry belongs at the end. The last pair has a
    // null value, which must come back as an entry, not vanish.
    s.blocks = {{{1, 2, 3}, f1}, {{0, 69, 9}, wrapped}, {{4, 4, 4}, fire}, {{5, 5, 5}, nan}, {{6, 6, 6}, nullptr}};
    auto dragon = std::make_shared<Creature>();
    dragon->Type = Creature::CreatureType::Blue;
    dragon->CreatureName = "小红龙 \"Ruby\"";
    dragon->worldPos = {-3, 20, -4};
    dragon->happiness = 0.75f;
    auto unnamed = std::make_shared<Creature>();
    s.creatures = {{dragon->worldPos, dragon}, {{0, 0, 0}, unnamed}};

    std::vector<uint8_t> bytes = SampleMap().Serialize(s);
    std::shared_ptr<Save> back = SampleMap().Deserialize<Save>(bytes);

    ASSERT_EQ(back->blocks.size(), 5u);
    auto b1 = std::dynamic_pointer_cast<BlockFence>(back->blocks[0].second);
    ASSERT_TRUE(b1);
    ASSERT_TRUE(b1->targetFence);
    // Compares pointers, so an equal copy of the fence would fail; the cycle has to close on the
    // same object.
    EXPECT_EQ(b1->targetFence->previousFence, b1);
    EXPECT_EQ(b1->targetFence->pos, (WorldPos{-10, 0, 2147483647}));
    // -0.0f == 0.0f is true, so only the sign bit shows whether negative zero survived.
    EXPECT_TRUE(std::signbit(b1->targetFence->fencePanelHeight));
    EXPECT_TRUE(b1->changed);
    EXPECT_FLOAT_EQ(b1->halfVoxSizeX, 0.5f);

    auto b2 = std::dynamic_pointer_cast<BlockBase>(back->blocks[1].second);
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->startX, -7);
    EXPECT_EQ(back->blocks[1].first, (WorldPos{0, 69, 9}));
    auto b3 = std::dynamic_pointer_cast<BlockFire>(back->blocks[2].second);
    ASSERT_TRUE(b3);
    EXPECT_EQ(b3->overrideBlock, back->blocks[1].second);
    EXPECT_EQ(b3->yRot, -90);
    auto b4 = back->blocks[3].second;
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(b4->halfVoxSizeX));
    EXPECT_EQ(b4->halfVoxSizeY, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(back->blocks[4].second, nullptr);

    ASSERT_EQ(back->creatures.size(), 2u);
    EXPECT_EQ(back->creatures[0].second->CreatureName, "小红龙 \"Ruby\"");
    EXPECT_EQ(back->creatures[0].second->Type, Creature::CreatureType::Blue);
    EXPECT_EQ(back->creatures[0].second->worldPos, (WorldPos{-3, 20, -4}));
    EXPECT_EQ(back->creatures[1].second->CreatureName, "");

    // Writing what was read gives the same bytes.
    EXPECT_EQ(SampleMap().Serialize(*back), bytes);
}

TEST(NrbfRoundTrip, GenericGraphReencodesByteForByte) {
    // With 300 blocks the graph has cycles and sharing: fences 8 and 14 point at each other, and
    // fire 3 reuses fence 2 from the dictionary.
    Save s = MakeChunkSave(300);
    std::vector<uint8_t> bytes = SampleMap().Serialize(s);
    Graph g = Decode(bytes);
    EXPECT_EQ(Encode(g), bytes);
    EXPECT_EQ(g.ClassOf(g.root).name, "Save");
}

TEST(NrbfRoundTrip, EmptySaveWritesNoPairArrays) {
    Save s;
    Graph g = Decode(SampleMap().Serialize(s));
    const Value* blocks = g.Member(g.root, "blocks");
    ASSERT_TRUE(blocks && blocks->IsNode());
    // An empty dictionary leaves the member out altogether, so the lookup gives null rather than
    // an empty array, while HashSize is still written as 0.
    EXPECT_EQ(g.Member(blocks->node, "KeyValuePairs"), nullptr);
    EXPECT_EQ(g.Member(blocks->node, "HashSize")->AsInt(), 0);
    EXPECT_TRUE(SampleMap().Deserialize<Save>(Encode(g))->blocks.empty());
}

TEST(NrbfDictionary, HashSizeFollowsThePlatformGrowth) {
    struct Case {
        size_t count;
        int32_t hashSize;
    };
    // The size is a step, not the count: 3 entries still fit in 3, the fourth moves it to 7, and
    // 8420, one past 8419, gives 17519.
    for (Case c : {Case{0, 0}, Case{1, 3}, Case{3, 3}, Case{4, 7}, Case{8, 17}, Case{700, 919}, Case{7000, 8419},
                   Case{8420, 17519}, Case{5999472, 11998949}, Case{47995854, 95991737}}) {
        EXPECT_EQ(DictionaryHashSize(c.count), c.hashSize) << c.count;
    }
}

TEST(NrbfDictionary, PairsAreReadEvenWhenHashSizeIsZero) {
    Save s = MakeChunkSave(3);
    Graph g = Decode(SampleMap().Serialize(s));
    uint32_t dict = g.Member(g.root, "blocks")->node;
    // Overwrites only the stored size; the three pairs stay in the graph, so the reader must not
    // take 0 to mean empty.
    g.Slot(dict, g.ClassOf(dict).FindMember("HashSize")) = Value::Int32(0);
    // Must exist before FromGraph runs, since the message is logged during that call.
    LogCapture log;
    auto back = SampleMap().FromGraph<Save>(g);
    EXPECT_EQ(back->blocks.size(), 3u);
    EXPECT_TRUE(log.Contains("HashSize 0"));
}

TEST(NrbfJson, RendersStructureAndSpecialFloats) {
    Save s;
    auto b = Make<BlockGrass>();
    b->halfVoxSizeX = std::numeric_limits<float>::quiet_NaN();
    s.blocks = {{{1, -2, 3}, b}};
    auto c = std::make_shared<Creature>();
    c->CreatureName = "龙\n";
    s.creatures = {{{0, 0, 0}, c}};
    std::string json = RenderJson(Decode(SampleMap().Serialize(s)), false);
    EXPECT_NE(json.find("\"root\":1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"class\":\"WorldPos\""), std::string::npos);
    // Matches x, y, z in the order RegisterSample registers them, and without spaces.
    EXPECT_NE(json.find("\"x\":1,\"y\":-2,\"z\":3"), std::string::npos);
    // JSON has no NaN number, so the value appears as a quoted string.
    EXPECT_NE(json.find("\"halfVoxSizeX\":\"NaN\""), std::string::npos);
    EXPECT_NE(json.find("\"CreatureName\":\"龙\\n\""), std::string::npos);
    // Dictionary values appear as references rather than nested objects, which lets shared or
    // cyclic blocks be rendered.
    EXPECT_NE(json.find("\"value\":{\"$ref\":"), std::string::npos);
}

}  // namespace
}  // namespace ew::nrbf
