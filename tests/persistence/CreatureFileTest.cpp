// The creature file: keyed by each creature's saved cell, first creature wins, an empty list
// keeps the old file, and a bad file reads as no file.
#include <gtest/gtest.h>

#include <fstream>

#include "SaveFixture.h"
#include "engine/core/Log.h"
#include "engine/fs/FileIO.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using Type = Creature::CreatureType;

// Builds a creature outside any world, setting just the members these tests compare; the rest keep
// what the constructor gives them.
std::shared_ptr<Creature> Make(Type type, std::string name, WorldPos at, float happiness = 0) {
    auto c = std::make_shared<Creature>(type);
    c->CreatureName = std::move(name);
    c->worldPos = at;
    c->happiness = happiness;
    return c;
}

TEST(CreatureFile, RecordsComeBackInOrderWithEveryStoredMember) {
    test::TempDataFolder data;
    EXPECT_FALSE(Serialization::LoadCreatures("world2").has_value()) << "no file: no list";

    // The multi-byte name and negative x exercise the encoding, and 0.75 is exact in binary, so
    // the float can be compared with plain equality.
    auto first = Make(Type::YellowDragon, "小红龙", {-3, 12, 40}, 0.75f);
    first->HasBeenMaxHappiness = true;
    // Set to a non-empty callable so that finding it empty after loading shows the file dropped
    // it.
    first->MaxHappiness = [] {};
    auto second = Make(Type::AquaDragon, "", {5, 0, -5}, 1.0f);
    Serialization::SaveCreatures({first, second}, "world2");

    auto back = Serialization::LoadCreatures("world2");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    const Creature& a = *(*back)[0];
    EXPECT_EQ(a.Type, Type::YellowDragon);
    EXPECT_EQ(a.CreatureName, "小红龙");
    EXPECT_TRUE(a.HasBeenMaxHappiness);
    EXPECT_EQ(a.worldPos, WorldPos(-3, 12, 40));
    EXPECT_EQ(a.happiness, 0.75f);
    EXPECT_FALSE(a.MaxHappiness) << "the event is not stored";
    EXPECT_EQ((*back)[1]->CreatureName, "");
    EXPECT_EQ((*back)[1]->Type, Type::AquaDragon);
}

TEST(CreatureFile, TheFirstCreatureAtAPositionWinsAndAnEmptyListKeepsTheOldFile) {
    test::TempDataFolder data;
    // Three creatures give two records: "second" repeats cell (1, 2, 3) and is dropped, while
    // "other" differs in z alone and stays.
    Serialization::SaveCreatures({Make(Type::PinkDragon, "first", {1, 2, 3}), Make(Type::RedDragon, "other", {1, 2, 4}),
                                  Make(Type::BlueDragon, "second", {1, 2, 3})},
                                 "world2");
    const fs::path file = fs::path(Serialization::SaveLocation("world2")) / "creature.bin";
    // Taken before the empty save, so that any rewrite or truncation shows up as a byte
    // difference.
    const std::string before = ReadWholeFile(file);

    Serialization::SaveCreatures({}, "world2");
    EXPECT_EQ(ReadWholeFile(file), before);

    auto back = Serialization::LoadCreatures("world2");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0]->CreatureName, "first");
    EXPECT_EQ((*back)[1]->CreatureName, "other");
}

TEST(CreatureFile, ABadFileReadsAsNoFileAndIsSetAside) {
    test::TempDataFolder data;
    // std::ofstream creates no directories, so the write below relies on this folder existing once
    // SaveLocation returns.
    const fs::path folder = Serialization::SaveLocation("world2");
    { std::ofstream(folder / "creature.bin") << "not a creature file"; }
    // Must exist before the load to see its error; muting the console does not keep the message
    // from being counted.
    LogCapture log;
    Log::SetConsoleMuted(true);
    EXPECT_FALSE(Serialization::LoadCreatures("world2").has_value());
    Log::SetConsoleMuted(false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(fs::exists(folder / "creature.bin"));
    int aside = 0;
    // rfind from position 0 can match only at the start, so it is a prefix test:
    // "creature.bin.corrupt-1" adds 1, "creature.bin" adds 0.
    for (const auto& e : fs::directory_iterator(folder))
        aside += e.path().filename().string().rfind("creature.bin.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace ew
