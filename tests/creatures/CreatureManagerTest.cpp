// The creature manager: the first spawn of a new installation, saving and restoring creatures
// (with the cells a save keys them by), summoning a kind, and what a creature file the game did
// not write can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "CreatureFixture.h"
#include "creatures/record/CreatureNames.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "persistence/SaveFiles.h"

namespace ew {
namespace {

using test::CreatureFixture;
using Type = Creature::CreatureType;

// Runs the creature manager through fixture frames and checks the list of active controllers, the
// stored creature file and the saved flag and counters. The manager reads its file on the first
// frame, so tests of loading write their records before that frame, and several tests that spawn
// by hand let it pass first. Two helpers serve the tests: one turns the active list into totals
// per kind, the other builds a record directly, so that values out of range can reach the file.
// Where a test needs two installations it makes two fixtures with different names, and so with
// different data folders.
std::map<Type, int> CountByKind(const CreatureManager& m) {
    std::map<Type, int> n;
    // The list holds handles, and one whose controller is gone gives null and is not counted.
    // Kinds with no creature get no entry, so comparing the map with an expected one also fails on
    // a kind that should not be there.
    for (const auto& h : m.ActiveAIControllers)
        if (const MoxAIController* c = h.Get())
            ++n[c->creature->Type];
    return n;
}

std::shared_ptr<Creature> Record(Type type, WorldPos at, float happiness = 0.5f, const char* name = "DRAGONNNY") {
    auto c = std::make_shared<Creature>(type);
    c->worldPos = at;
    c->happiness = happiness;
    c->CreatureName = name;
    return c;
}

// The wait is checked from both sides. 1 + 244 frames of 0.02 s make 4.9 s, when nothing may have
// come. 25 more make 5.4 s, which leaves 20 frames after the fifth second for fourteen spawns at
// one a frame.
TEST(FirstSpawn, NothingForFiveSecondsThenFourteenAboveThePlayerOneAFrameAndOnlyOnce) {
    CreatureFixture f(false, "first-spawn");
    f.Frames(1);
    const Vector3 player(6, 40, -3);
    // Whole coordinates matter here: subtracting them from a creature's position gives exact
    // floats, so the offsets can be compared with their rounded values without a tolerance.
    f.Place(player);
    f.Frames(244);  // 4.9 s of game time
    EXPECT_TRUE(f.manager->ActiveAIControllers.empty());
    // The flag must not be set while the wait is still running, or a game closed in the first five
    // seconds would start next time with no creatures at all.
    EXPECT_NE(Serialization::GetInt(Serialization::keys::SpawnComplete, 0), 1);

    f.Frames(25);  // 5.4 s
    // 5 + 5 + 1 + 3 = 14, the whole first spawn.
    const std::map<Type, int> expected = {
        {Type::AquaDragon, 5}, {Type::VivevDragon, 5}, {Type::BananaDragon, 1}, {Type::PinkDragon, 3}};
    EXPECT_EQ(CountByKind(*f.manager), expected);
    EXPECT_EQ(Serialization::GetInt(Serialization::keys::SpawnComplete, 0), 1);
    // each at the player + 10 up, shifted by whole units of -5..4 north and -4..5 east; the player
    // hangs still over the unbuilt ground, and so do the creatures
    for (const auto& h : f.manager->ActiveAIControllers) {
        const Vector3 d = h->transform().position() - player;
        EXPECT_NEAR(d.y, 10, 1e-3f);
        EXPECT_EQ(d.x, std::round(d.x));
        EXPECT_EQ(d.z, std::round(d.z));
        EXPECT_TRUE(d.x >= -4 && d.x <= 5 && d.z >= -5 && d.z <= 4) << d.x << "," << d.z;
        const Type type = h->creature->Type;
        EXPECT_EQ(h->creature->CreatureName, type == app::kPonyKind ? "小马" : CreatureDisplayName(type))
            << "a new creature carries its template's name";
    }

    // the next start has the flag: nobody comes
    auto* again = f.engine.scene().CreateObject("Again")->AddComponent<CreatureManager>();
    // A second manager in the same scene plays the next start: it reads the flag the first one
    // set. Six seconds are enough to outlast the five-second wait, so an empty list means no spawn
    // and not one still to come.
    app::AssignCreatureTemplates(*again, f.engine.scene());
    f.Seconds(6);
    EXPECT_TRUE(again->ActiveAIControllers.empty());
}

TEST(FirstSpawn, TheSpawnsSpreadOverFourteenFramesWithinOneFrameEach) {
    CreatureFixture f(false, "spawn-frames");
    f.Frames(250);  // 5 s
    std::vector<std::size_t> counts;
    // The size is read before each frame, so neighbouring samples are exactly one frame apart. The
    // sixteen frames end at 5.32 s, two frames more than fourteen spawns need.
    for (int i = 0; i < 16; ++i) {
        counts.push_back(f.manager->ActiveAIControllers.size());
        f.Frames(1);
    }
    // never more than one new creature a frame, fourteen in all
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_LE(counts[i] - counts[i - 1], 1u);
    EXPECT_EQ(f.manager->ActiveAIControllers.size(), 14u);
}

TEST(CreatureFile, PositionsAreSavedTruncatedTowardZeroAndComeBackHalfAUnitAbove) {
    struct Case {
        Vector3 at;
        WorldPos cell;
    };
    // Negative and fractional values tell truncation from the other roundings. Rounding down would
    // turn -3.7 into -4 and -0.99 into -1, while truncation gives -3 and 0. Rounding to the
    // nearest would turn 20.9 into 21 instead of 20.
    const Case cases[] = {
        {{-3.7f, 20.9f, 4.2f}, {-3, 20, 4}}, {{3.7f, 0.6f, -0.2f}, {3, 0, 0}}, {{-0.99f, 15.0f, -12.5f}, {0, 15, -12}}};
    CreatureFixture f;
    std::vector<MoxAIController*> made;
    for (const Case& c : cases)
        made.push_back(f.manager->SpawnCreature(c.at, std::make_shared<Creature>(Type::RedDragon)));
    // No frame runs between the spawns and the save, so walking or falling cannot have moved the
    // creatures off the positions in the table.
    f.manager->SaveCreatures();
    auto stored = Serialization::LoadCreatures("world2");
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ((*stored)[i]->worldPos, cases[i].cell) << i;

    // Constructing a fixture empties its folder and makes it the data folder, so the copy has to
    // come after this line, and before the first frame, when the manager loads. On leaving the
    // test, this fixture is destroyed first and points the data folder back to the one of `f`.
    CreatureFixture next(true, "reload");
    std::filesystem::copy(f.dir, next.dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    next.Frames(1);  // the manager loads at start
    ASSERT_EQ(next.manager->ActiveAIControllers.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const WorldPos c = cases[i].cell;
        // The half unit is added to the height alone. The third creature, saved from (-0.99, 15,
        // -12.5) as cell (0, 15, -12), comes back at (0, 15.5, -12).
        EXPECT_EQ(next.manager->ActiveAIControllers[i]->transform().position(),
                  Vector3(static_cast<float>(c.x), static_cast<float>(c.y) + 0.5f, static_cast<float>(c.z)))
            << i;
    }
}

TEST(CreatureFile, CreaturesInOneCellAreAllKeptEachUnderTheNextFreeCellAbove) {
    CreatureFixture f;
    f.Frames(1);
    // three of a kind summoned to one point, and one that already stood just above it
    for (int i = 0; i < 3; ++i)
        f.manager->SpawnCreature(Vector3(i * 4.0f, 30, 0), std::make_shared<Creature>(Type::PinkDragon));
    // Its cell is (2, 31, 5), straight above (2, 30, 5), the cell of the point where the three are
    // about to be gathered.
    f.manager->SpawnCreature(Vector3(2.5f, 31.5f, 5.5f), std::make_shared<Creature>(Type::WhiteDragon));
    // The kind is already present, so this moves the three instead of spawning: (2.5, 30.2, 0.5) +
    // (0, 0, 5) puts them all at (2.5, 30.2, 5.5).
    f.manager->PlaceCreature(Vector3(2.5f, 30.2f, 0.5f), Type::PinkDragon);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.manager->ActiveAIControllers[static_cast<std::size_t>(i)]->transform().position(),
                  Vector3(2.5f, 30.2f, 5.5f))
            << "every creature of the kind comes to the summoning point + (0, 0, 5)";
    EXPECT_EQ(f.manager->ActiveAIControllers.size(), 4u) << "none spawned when the kind is there";

    f.manager->SaveCreatures();
    auto stored = Serialization::LoadCreatures("world2");
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 4u);
    // With x and z checked to be the same for all, the height alone identifies a cell. Two records
    // sharing a cell would leave one entry fewer, and the comparison would fail.
    std::map<int, Type> byHeight;
    for (const auto& c : *stored) {
        EXPECT_EQ(c->worldPos.x, 2);
        EXPECT_EQ(c->worldPos.z, 5);
        byHeight[c->worldPos.y] = c->Type;
    }
    // in list order: the three of the kind take 30, 31 and 32, so the one spawned last, whose own
    // cell is 31, moves up to 33
    const std::map<int, Type> expected = {
        {30, Type::PinkDragon}, {31, Type::PinkDragon}, {32, Type::PinkDragon}, {33, Type::WhiteDragon}};
    EXPECT_EQ(byHeight, expected);
}

TEST(CreatureFile, SummoningAKindThatIsNotThereSpawnsOneNearThePoint) {
    CreatureFixture f;
    f.Frames(1);
    // With none of the kind present, the summons uses the offsets of the first spawn, 10 up and a
    // few whole units sideways, and not the fixed (0, 0, 5) of a creature that is already there.
    f.manager->PlaceCreature(Vector3(10, 20, 10), Type::YellowDragon);
    ASSERT_EQ(f.manager->ActiveAIControllers.size(), 1u);
    const Vector3 d = f.manager->ActiveAIControllers[0]->transform().position() - Vector3(10, 20, 10);
    EXPECT_EQ(d.y, 10);
    EXPECT_TRUE(d.x >= -4 && d.x <= 5 && d.z >= -5 && d.z <= 4);
}

TEST(CreatureFile, ALoadKeepsNamesClampsHappinessSkipsUnknownKindsAndCountsKindsUnlocked) {
    CreatureFixture f;
    Serialization::SetNumberCreaturedUnlocked(17);  // whatever it was
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Type type;
        float stored;
        float loaded;
        const char* name;
    };
    // Happiness is brought into 0..1 on loading: 1.7 becomes 1, -0.3 becomes 0, and NaN, which is
    // neither below nor above any limit, becomes 0. Kind 25 has no name in the enumeration. Pink
    // appears twice so that counting records and counting kinds give different results.
    const Case cases[] = {{Type::AquaDragon, 0.4f, 0.4f, "小青"},       {Type::PinkDragon, 1.7f, 1.0f, "粉龙"},
                          {Type::PinkDragon, -0.3f, 0.0f, "Bob"},       {Type::VivevDragon, nan, 0.0f, "维维龙"},
                          {static_cast<Type>(25), 0.5f, 0.5f, "ghost"}, {Type::BananaDragon, 1.0f, 1.0f, "DRAGONNNY"}};
    std::vector<std::shared_ptr<Creature>> records;
    int y = 20;
    for (const Case& c : cases)
        records.push_back(Record(c.type, WorldPos(0, y++, 0), c.stored, c.name));
    Serialization::SaveCreatures(records, "world2");

    // The capture has to exist before the frame below, because the load and its warning happen in
    // that frame.
    LogCapture log;
    f.Frames(1);
    ASSERT_EQ(f.manager->ActiveAIControllers.size(), std::size(cases) - 1) << "the unknown kind spawns nothing";
    EXPECT_TRUE(log.Contains("CreatureManager: skipped a stored creature of unknown kind 25 at 0,24,0"));
    std::size_t i = 0;
    for (const Case& c : cases) {
        // The unknown kind has no controller, so `i` must not advance for it. Otherwise the
        // records after it would be compared with the wrong creatures.
        if (!EnumName(c.type))
            continue;
        const Creature& loaded = *f.manager->ActiveAIControllers[i++]->creature;
        EXPECT_EQ(loaded.Type, c.type);
        EXPECT_NEAR(loaded.happiness, c.loaded, 1e-5f) << c.name;  // one frame of decay since
        EXPECT_EQ(loaded.CreatureName, c.name) << "a name given in chat is the player's";
    }
    // Aqua, Vivev and Banana are unlocked from the start; Pink is unlocked by the load
    EXPECT_TRUE(Serialization::GetCreatureUnlocked(Type::PinkDragon));
    // Five creatures loaded, two of them Pink, give four kinds. The 17 stored before is replaced
    // and not added to.
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 4) << "the menu shows kinds, not records";
}

// The inner block destroys the first fixture, and with it its folder, before the second one is
// made, so the stored 9 cannot carry over into the second half.
TEST(CreatureFile, FourteenRecordsOfFourKindsCountFourKindsAndNoFileChangesNothing) {
    {
        CreatureFixture f(true, "no-file");
        Serialization::SetNumberCreaturedUnlocked(9);
        f.Frames(1);
        EXPECT_TRUE(f.manager->ActiveAIControllers.empty());
        EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 9) << "without a file the counter stays";
    }
    CreatureFixture f(true, "fourteen");
    std::vector<std::shared_ptr<Creature>> records;
    const Type kinds[] = {Type::AquaDragon, Type::VivevDragon, Type::BananaDragon, Type::PinkDragon};
    // Fourteen records dealt over four kinds in turn give 4, 4, 3 and 3, so the expected 4 cannot
    // come from counting records.
    for (int i = 0; i < 14; ++i)
        records.push_back(Record(kinds[i % 4], WorldPos(i, 30, 0)));
    Serialization::SaveCreatures(records, "world2");
    f.Frames(1);
    EXPECT_EQ(f.manager->ActiveAIControllers.size(), 14u);
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 4);
}

TEST(CreatureManager, GetCreatureFindsTheKindElseTheFirstAndNoneOnAnEmptyList) {
    CreatureFixture f;
    f.Frames(1);
    EXPECT_EQ(f.manager->GetCreature(Type::RedDragon), nullptr);
    MoxAIController* first = f.manager->SpawnCreature(Vector3(0, 30, 0), std::make_shared<Creature>(Type::GreenDragon));
    MoxAIController* red = f.manager->SpawnCreature(Vector3(3, 30, 0), std::make_shared<Creature>(Type::RedDragon));
    // The second red dragon shows that the search goes in list order and returns the earliest
    // match. A kind that is absent falls back to the head of the list, here the green one, so a
    // caller cannot assume that the result is of the kind it asked for.
    f.manager->SpawnCreature(Vector3(6, 30, 0), std::make_shared<Creature>(Type::RedDragon));
    EXPECT_EQ(f.manager->GetCreature(Type::RedDragon), red);
    EXPECT_EQ(f.manager->GetCreature(Type::WhiteDragon), first);
}

TEST(CreatureManager, ASpawnTakesTheTemplatesNameAndAKindOutsideTheEnumerationMakesNothing) {
    CreatureFixture f;
    f.Frames(1);
    auto record = std::make_shared<Creature>(Type::RedDragon);
    // A spawn overwrites the name in the record it is given, unlike a load, which keeps stored
    // names.
    record->CreatureName = "given";
    MoxAIController* c = f.manager->SpawnCreature(Vector3(0, 30, 0), record);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->creature, record) << "the controller holds the given record";
    EXPECT_EQ(record->CreatureName, CreatureDisplayName(Type::RedDragon));
    EXPECT_EQ(c->gameManager, &f.board);
    EXPECT_NE(dynamic_cast<MoxDragonController*>(c), nullptr);
    EXPECT_NE(dynamic_cast<MoxPonyController*>(
                  f.manager->SpawnCreature(Vector3(5, 30, 0), std::make_shared<Creature>(app::kPonyKind))),
              nullptr)
        << "the pony kind's template carries the pony controller";

    // The object count shows that a refused kind leaves nothing half-made in the scene. One value
    // lies above the enumeration and one below it, so both ends are covered.
    const std::size_t before = f.engine.scene().objectCount();
    EXPECT_EQ(f.manager->CreateCreature(Vector3(0), Creature(static_cast<Type>(21))), nullptr);
    EXPECT_EQ(f.manager->SpawnCreature(Vector3(0), std::make_shared<Creature>(static_cast<Type>(-1))), nullptr);
    EXPECT_EQ(f.engine.scene().objectCount(), before);
    EXPECT_EQ(f.manager->ActiveAIControllers.size(), 2u);
}

TEST(CreatureManager, AMenuPictureIsANewTextureEachTimeAndLeavesNoCopyBehind) {
    CreatureFixture f;
    f.Frames(1);
    Camera* camera = f.engine.scene().CreateObject("Menu Camera")->AddComponent<Camera>();
    auto* image = f.engine.scene().CreateObject("Picture")->AddComponent<ui::RawImage>();
    // Counted after the camera and the picture exist, so any growth later would be a creature copy
    // left behind by the icon.
    const std::size_t objects = f.engine.scene().objectCount();
    EXPECT_EQ(f.manager->CreateMenuIcon(camera, image, Creature(Type::GreenDragon)), image);
    auto first = f.manager->rt;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 256);
    EXPECT_EQ(first->height(), 256);
    EXPECT_EQ(image->texture, first);
    EXPECT_EQ(camera->targetTexture, first);
    // A second kind on the same camera and picture must get a texture of its own. Drawing into the
    // first one again would change a picture already on show.
    f.manager->CreateMenuIcon(camera, image, Creature(Type::PinkDragon));
    EXPECT_NE(f.manager->rt, first);
    EXPECT_EQ(f.engine.scene().objectCount(), objects) << "the copy is gone at once";
    EXPECT_TRUE(f.manager->ActiveAIControllers.empty()) << "a picture's copy is not a creature of the world";
}

}  // namespace
}  // namespace ew
