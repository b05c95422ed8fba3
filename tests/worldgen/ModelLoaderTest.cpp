/*
 * Tests the parser that turns a text model into a Structure, and the loader that reads the model
 * folders into lists. Parsing either yields a model or leaves it empty and sets an error text,
 * while folder loading collects its errors and still returns. Later tests also fix properties of
 * the shipped models, such as their size and their order in the lists.
 */
#include <gtest/gtest.h>

#include "blocks/BlockObj.h"
#include "worldgen/ModelLoader.h"

namespace ew {
namespace {

using BT = BlockObj::BlockType;

TEST(ModelLoader, ReadsLayersBottomUpWithNorthAtTheTop) {
    // Layers are stacked upwards in y, and the rows inside a layer run from the highest z down to
    // 0. With a depth of 2 the first row is z = 1, so the B in "..B" lands at (2, 0, 0).
    const char* text =
        "# test\n"
        "size 3 2 2\n"
        "key . empty\n"
        "key B Bark\n"
        "key L Leaves\n"
        "layer\n"
        "B..\n"   // z = 1
        "..B\n"   // z = 0
        "layer\n"
        "LLL\n"
        ".L.\n";
    ModelParseResult r = ParseBlockModel(text, "t.model");
    ASSERT_TRUE(r.model) << r.error;
    const Structure& s = *r.model;
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(s.depth, 2);
    EXPECT_EQ(s.voxels[static_cast<std::size_t>(s.CalcIndex(0, 0, 1))], static_cast<int>(BT::Bark));
    EXPECT_EQ(s.voxels[static_cast<std::size_t>(s.CalcIndex(2, 0, 0))], static_cast<int>(BT::Bark));
    EXPECT_EQ(s.voxels[static_cast<std::size_t>(s.CalcIndex(0, 0, 0))], Structure::kEmpty);
    EXPECT_EQ(s.voxels[static_cast<std::size_t>(s.CalcIndex(1, 1, 0))], static_cast<int>(BT::Leaves));
    EXPECT_EQ(s.voxels[static_cast<std::size_t>(s.CalcIndex(0, 1, 0))], Structure::kEmpty);
}

TEST(ModelLoader, RejectsModelsWhoseCellsDoNotMatchTheirSize) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::string head = "size 2 2 1\nkey . empty\nkey B Bark\n";
    const Case cases[] = {
        {"size 2 2 1\nkey . empty\nlayer\n..\nlayer\n...\n", "oak.model:6: row has 3 cells, the model is 2 wide"},
        {"size 2 2 1\nkey . empty\nlayer\n..\n", "the model has 1 layers, its size says 2 high"},
        {"size 2 1 1\nkey . empty\nlayer\n..\n..\n", "has more rows than the model's depth"},
        {"size 2 1 2\nkey . empty\nlayer\n..\n", "the last layer has 1 rows, the model is 2 deep"},
        {"size 2 1 1\nkey . empty\nlayer\nX.\n", "character 'X' has no key"},
        {"size 2 1 1\nkey X Marble\n", "unknown block kind 'Marble'"},
        {"size 1 1 2\n", "one cell wide must be one cell deep"},
        {"key . empty\n", "no 'size' line"},
        {"size 2 1 1\nkey . empty\nlayer\n..\nlayer\n..\n", "more layers than the model's height"},
    };
    for (const auto& c : cases) {
        ModelParseResult r = ParseBlockModel(c.text, "models/trees/oak.model");
        EXPECT_FALSE(r.model) << c.text;
        // The error must carry the full path it was given, so a bad model can be located among
        // many.
        EXPECT_NE(r.error.find("models/trees/oak.model:"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(ModelLoader, TheShippedModelsAllLoad) {
    BlockModels m = LoadBlockModels();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m.errors.empty()) << m.errors.front();
    EXPECT_EQ(m.Trees.size(), 4u);
    EXPECT_EQ(m.PineTrees.size(), 3u);
    EXPECT_EQ(m.Grass.size(), 4u);
    EXPECT_EQ(m.Seaweed.size(), 3u);
    auto holds = [](const Structure& s, BT kind) {
        return std::find(s.voxels.begin(), s.voxels.end(), static_cast<int>(kind)) != s.voxels.end();
    };
    // Position matters here: the special kinds must sit in the last grass model and in the last
    // two seaweed models.
    EXPECT_TRUE(holds(m.Grass.back(), BT::Fairy));
    EXPECT_TRUE(holds(m.Seaweed.back(), BT::SeaweedFish));
    EXPECT_TRUE(holds(m.Seaweed[m.Seaweed.size() - 2], BT::SeaweedSeahorse));
    for (const auto& t : m.Trees) {
        EXPECT_TRUE(holds(t, BT::Bark) && holds(t, BT::Leaves)) << t.name;
        EXPECT_EQ(t.width, 5);
    }
    // A product of 1 means a single column, one cell wide and one deep.
    for (const auto& g : m.Grass) EXPECT_EQ(g.width * g.depth, 1) << g.name;
}

TEST(ModelLoader, AMissingFolderIsReportedNotFatal) {
    BlockModels m = LoadBlockModels("/nonexistent/models");
    // One error for each of the four lists, and the call still returns normally.
    EXPECT_EQ(m.errors.size(), 4u);
    EXPECT_TRUE(m.Trees.empty());
}

}  // namespace
}  // namespace ew
