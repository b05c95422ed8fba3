// What the mapping layer accepts and refuses when reading graphs it did not write itself.
#include "SampleModel.h"

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

namespace ew::nrbf {
namespace {

using namespace sample;

// A graph with one grass block in a Save, for tests to edit.
Graph OneBlockGraph() {
    Save s;
    s.blocks = {{{1, 2, 3}, Make<BlockGrass>()}};
    return Decode(SampleMap().Serialize(s));
}

uint32_t ClassIndex(const Graph& g, std::string_view name) {
    for (uint32_t i = 0; i < g.classes.size(); ++i) {
        if (g.classes[i].name == name) return i;
    }
    return kNoIndex;
}

TEST(NrbfMapping, UnknownClassNameIsRefused) {
    Graph g = OneBlockGraph();
    g.classes[ClassIndex(g, "BlockGrass")].name = "System.Diagnostics.Process";
    EXPECT_THROW(SampleMap().FromGraph<Save>(g), MappingError);
}

TEST(NrbfMapping, InheritedMembersMayCarryTheBasePrefixAndMissingOnesReadAsZero) {
    Graph g = OneBlockGraph();
    ClassInfo& grass = g.classes[ClassIndex(g, "BlockGrass")];
    grass.memberNames[0] = "Block+changed";
    grass.memberNames[2] = "notStoredAnyMore";  // halfVoxSizeX disappears from the stream
    auto back = SampleMap().FromGraph<Save>(g);
    ASSERT_EQ(back->blocks.size(), 1u);
    EXPECT_TRUE(back->blocks[0].second->changed);
    EXPECT_EQ(back->blocks[0].second->halfVoxSizeX, 0.0f);
    EXPECT_EQ(back->blocks[0].second->halfVoxSizeY, 0.5f);
}

TEST(NrbfMapping, WrongMemberTypesAreErrorsNotGuesses) {
    {
        Graph g = OneBlockGraph();
        ClassInfo& pos = g.classes[ClassIndex(g, "WorldPos")];
        pos.memberTypes[0] = MemberType::Primitive(PrimitiveType::Single);
        // The stream now says Single; rebuild it so the reader sees that consistently.
        EXPECT_THROW(SampleMap().Deserialize<Save>(Encode(g)), MappingError);
    }
    {
        // A creature where a block is expected.
        Save s;
        s.creatures = {{{0, 0, 0}, std::make_shared<Creature>()}};
        Graph g = Decode(SampleMap().Serialize(s));
        std::swap(g.classes[ClassIndex(g, "Save")].memberNames[0], g.classes[ClassIndex(g, "Save")].memberNames[1]);
        EXPECT_THROW(SampleMap().FromGraph<Save>(g), MappingError);
    }
}

TEST(NrbfMapping, LibraryNameIsASettingAndAnyNameIsAcceptedOnRead) {
    ClassMap other("SomeOtherGame, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    RegisterSample(other);
    Save s;
    s.blocks = {{{1, 2, 3}, Make<BlockGrass>()}};
    std::vector<uint8_t> bytes = other.Serialize(s);
    Graph g = Decode(bytes);
    ASSERT_EQ(g.libraries.size(), 1u);
    EXPECT_EQ(g.libraries[0], other.LibraryName());
    EXPECT_EQ(SampleMap().Deserialize<Save>(bytes)->blocks.size(), 1u);
}

TEST(NrbfMapping, UnregisteredClassCannotBeWritten) {
    struct BlockUnknown : Block {};
    Save s;
    s.blocks = {{{0, 0, 0}, std::make_shared<BlockUnknown>()}};
    EXPECT_THROW(SampleMap().Serialize(s), MappingError);
}

TEST(NrbfMapping, BaseFieldsMustBeDeclaredBeforeDerivedClasses) {
    ClassMap map;
    auto base = map.Class<Block>("Block");
    map.Class<BlockGrass, Block>("BlockGrass");
    EXPECT_THROW(base.Field("changed", &Block::changed), std::logic_error);
}

}  // namespace
}  // namespace ew::nrbf
