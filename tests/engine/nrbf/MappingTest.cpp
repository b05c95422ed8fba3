// What the mapping layer accepts and refuses when reading graphs it did not write itself.
#include "SampleModel.h"

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace ew::nrbf {
namespace {

using namespace sample;

// A graph with one grass block in a Save, for tests to edit.
Graph OneBlockGraph() {
    Save s;
    s.blocks = {{{1, 2, 3}, Make<BlockGrass>()}};
    // Going through bytes gives the tests the class names, member lists and libraries just as the
    // reader produces them from a stream.
    return Decode(SampleMap().Serialize(s));
}

// Finds the first class with exactly this name. The callers index with the result unchecked, so
// the name must be in the graph.
uint32_t ClassIndex(const Graph& g, std::string_view name) {
    for (uint32_t i = 0; i < g.classes.size(); ++i) {
        if (g.classes[i].name == name) return i;
    }
    return kNoIndex;
}

TEST(NrbfMapping, UnknownClassNameIsRefused) {
    Graph g = OneBlockGraph();
    // Members and values stay as they were, so the name alone must cause the refusal.
    g.classes[ClassIndex(g, "BlockGrass")].name = "System.Diagnostics.Process";
    EXPECT_THROW(SampleMap().FromGraph<Save>(g), MappingError);
}

TEST(NrbfMapping, InheritedMembersMayCarryTheBasePrefixAndMissingOnesReadAsZero) {
    Graph g = OneBlockGraph();
    ClassInfo& grass = g.classes[ClassIndex(g, "BlockGrass")];
    // Index 0 is the inherited member changed, here spelled with its declaring class in front.
    // Were the prefix not understood, the member would count as missing and read as false.
    grass.memberNames[0] = "Block+changed";
    grass.memberNames[2] = "notStoredAnyMore";  // halfVoxSizeX disappears from the stream
    auto back = SampleMap().FromGraph<Save>(g);
    ASSERT_EQ(back->blocks.size(), 1u);
    EXPECT_TRUE(back->blocks[0].second->changed);
    EXPECT_EQ(back->blocks[0].second->halfVoxSizeX, 0.0f);
    // The neighbour keeps its value, which shows that members are matched by name and that a
    // missing one does not shift the rest.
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
        // Only the names trade places, so each value now arrives under the other member's name.
        std::swap(g.classes[ClassIndex(g, "Save")].memberNames[0], g.classes[ClassIndex(g, "Save")].memberNames[1]);
        EXPECT_THROW(SampleMap().FromGraph<Save>(g), MappingError);
    }
}

TEST(NrbfMapping, LibraryNameIsASettingAndClassesMatchTheirLibrary) {
    ClassMap other("SomeOtherGame, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    // The same classes under another library name, so the two maps differ only in the library they
    // expect.
    RegisterSample(other);
    Save s;
    s.blocks = {{{1, 2, 3}, Make<BlockGrass>()}};
    std::vector<uint8_t> bytes = other.Serialize(s);
    Graph g = Decode(bytes);
    ASSERT_EQ(g.libraries.size(), 1u);
    EXPECT_EQ(g.libraries[0], other.LibraryName());
    EXPECT_EQ(other.Deserialize<Save>(bytes)->blocks.size(), 1u);
    // The class names match those in SampleMap, so only the library can be the reason for the
    // refusal.
    EXPECT_THROW(SampleMap().Deserialize<Save>(bytes), MappingError) << "a BlockGrass of another library";
}

// As the platform binds classes by default: the library's simple name (in any case), culture and
// key token must agree, its version need not; and the system classes must be about our types.
TEST(NrbfMapping, ClassesAreOursOnlyInOurLibraryAndDictionariesOnlyOfOurTypes) {
    // Changes the first match only. A missing match is recorded as a failure but leaves just this
    // lambda, so the case still runs, with its text unedited. ASSERT_NE needs the lambda to return
    // void.
    auto replace = [](std::string& text, std::string_view from, std::string_view to) {
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << text;
        text.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::function<void(Graph&)> edit;
        bool loads;
    };
    // The first row shows that the unedited graph loads, so each refusal below is due to its edit.
    // The firstpass row begins with our library's name, so comparing a prefix would not be enough.
    const Case cases[] = {
        {"as written", [](Graph&) {}, true},
        {"another version of our library",
         [&](Graph& g) { replace(g.libraries[0], "Version=0.0.0.0", "Version=2.1.0.7"); }, true},
        {"our library's name in other case", [&](Graph& g) { replace(g.libraries[0], "Assembly-CSharp", "assembly-csharp"); },
         true},
        {"another library", [&](Graph& g) { replace(g.libraries[0], "Assembly-CSharp", "Assembly-CSharp-firstpass"); },
         false},
        {"our name, signed with a key", [&](Graph& g) { replace(g.libraries[0], "PublicKeyToken=null", "PublicKeyToken=b77a5c561934e089"); },
         false},
        {"our name, another culture", [&](Graph& g) { replace(g.libraries[0], "Culture=neutral", "Culture=fr-FR"); }, false},
        {"a game class written as a system class",
         [](Graph& g) { g.classes[ClassIndex(g, "BlockGrass")].library = kNoIndex; }, false},
        {"a dictionary of other key types",
         [&](Graph& g) {
             // If no class name matched, the graph would stay as written and load, and the
             // expected refusal would fail the test. The same holds for the two loops below.
             for (auto& c : g.classes)
                 if (c.name.find("Dictionary`2[[WorldPos,") != std::string::npos) replace(c.name, "[[WorldPos,", "[[BlockAir,");
         },
         false},
        {"a dictionary whose value type lives in another library",
         [&](Graph& g) {
             // The second condition skips dictionaries keyed by WorldPos that hold other values,
             // since replace would fail its assertion on them.
             for (auto& c : g.classes)
                 if (c.name.find("Dictionary`2[[WorldPos,") != std::string::npos && c.name.find("[Block,") != std::string::npos)
                     replace(c.name, "],[Block, Assembly-CSharp,", "],[Block, Elsewhere,");
         },
         false},
        {"entries of other types",
         [&](Graph& g) {
             // The dictionary's own name stays correct here, so the class of its entries has to be
             // checked separately.
             for (auto& c : g.classes)
                 if (c.name.find("KeyValuePair`2[[WorldPos,") != std::string::npos) replace(c.name, "[[WorldPos,", "[[System.Int32,");
         },
         false},
    };
    for (const Case& c : cases) {
        // The edits change the graph in place, so each case needs its own.
        Graph g = OneBlockGraph();
        c.edit(g);
        if (c.loads) {
            // The inner check makes sure that the block really arrives, as a load that dropped it
            // would not throw either.
            EXPECT_NO_THROW(EXPECT_EQ(SampleMap().FromGraph<Save>(g)->blocks.size(), 1u)) << c.what;
        } else {
            EXPECT_THROW(SampleMap().FromGraph<Save>(g), MappingError) << c.what;
        }
    }
}

TEST(NrbfMapping, UnregisteredClassCannotBeWritten) {
    // It adds no fields and is stored through a pointer to Block, so only its runtime type tells
    // it apart. It must be refused rather than written as some registered class, which would lose
    // its type on reading.
    struct BlockUnknown : Block {};
    Save s;
    s.blocks = {{{0, 0, 0}, std::make_shared<BlockUnknown>()}};
    EXPECT_THROW(SampleMap().Serialize(s), MappingError);
}

TEST(NrbfMapping, BaseFieldsMustBeDeclaredBeforeDerivedClasses) {
    ClassMap map;
    // The handle is kept so that a field can be added once the derived class exists. A BlockGrass
    // record lists the inherited changed among its own members, so the base's fields have to be
    // complete by then.
    auto base = map.Class<Block>("Block");
    map.Class<BlockGrass, Block>("BlockGrass");
    // The error is std::logic_error and not MappingError, because the fault lies in the order of
    // the registration calls and not in any data.
    EXPECT_THROW(base.Field("changed", &Block::changed), std::logic_error);
}

}  // namespace
}  // namespace ew::nrbf
