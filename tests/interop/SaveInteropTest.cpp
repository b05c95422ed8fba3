// The game's save files against Mono's BinaryFormatter and C# classes of the same names: Mono
// reads the chunk and creature files the game writes, the game loads the files Mono writes into
// the same blocks and creatures, and for the same content the bytes are identical.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "blocks/BlockObj.h"
#include "blocks/CubeBlocks.h"
#include "blocks/DoorBlocks.h"
#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"
#include "blocks/StepBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/fs/DataFolder.h"
#include "engine/fs/FileIO.h"
#include "engine/scene/Engine.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using MoxVoxel::Chunk;
using BT = BlockObj::BlockType;

// World position of the chunk's cell 0,0,0, and the source of its file name. Local cell 1,5,1 is
// therefore world -9,5,21.
constexpr WorldPos kOrigin{-10, 0, 20};

// Grass that is already on fire when placed; the chunk test expects its cell to come back from the
// file as plain air.
class Burning : public BlockGrass {
public:
    Burning() { isFire = true; }
};

// Must match SaveInterop.cs Chunk(): local cell and the block the player put there.
struct Placed {
    WorldPos local;
    // A plain function pointer, so each test run makes its own blocks. A lambda converts to it
    // only if its return type is exactly BlockRef, hence the spelled-out return type where
    // NewBlock gives a more specific one.
    BlockRef (*make)();
};
// Listed by x, then y, then z, the same order in which DumpCells walks a chunk.
const Placed kChunk[] = {
    {{0, 3, 0}, []() -> BlockRef { return NewBlock<BlockAir>(); }},  // dug out
    {{0, 5, 9}, [] { return BlockObj::CreateBlock(BT::GrassBlock); }},
    {{1, 0, 0}, [] { return BlockObj::CreateBlock(BT::MetalSilver); }},
    {{2, 69, 4}, [] { return BlockObj::CreateBlock(BT::Water); }},
    {{3, 10, 3}, [] { return BlockObj::CreateBlock(BT::BaseSilver); }},
    {{4, 4, 4}, [] { return BlockObj::CreateBlock(BT::Fairy); }},
    {{5, 6, 7}, []() -> BlockRef { return NewBlock<Burning>(); }},  // stored as air
    {{9, 1, 9}, [] { return BlockObj::CreateBlock(BT::GemGreen); }},
    {{9, 9, 9}, []() -> BlockRef { return NewBlock<BlockLavaSmoke>(); }},
};

// Exact bits rather than decimals: 0.1f prints 3dcccccd and 0.5f prints 3f000000.
std::string F(float f) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
    return buf;
}
std::string P(const WorldPos& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}
std::string S(const std::string& s) {
    std::string r = "'";
    for (unsigned char c : s) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x", c);
        r += buf;
    }
    return r + "'";
}

// The canonical text form of SaveInterop.cs Dump.
std::string BlockLine(const WorldPos& p, const Block& b) {
    std::ostringstream o;
    o << "block " << P(p) << ' ' << b.ClassName() << ' ' << (b.changed ? 1 : 0) << (b.isFire ? 1 : 0) << ' '
      << F(b.halfVoxSizeX) << ' ' << F(b.halfVoxSizeY);
    if (auto* c = dynamic_cast<const ColouredBlock*>(&b))
        o << ' ' << c->startX << ' ' << c->startY;
    if (auto* w = dynamic_cast<const BlockWater*>(&b))
        o << ' ' << F(w->waterHeightMod);
    if (auto* s = dynamic_cast<const BlockStairs*>(&b))
        o << ' ' << P(s->pos) << ' ' << s->yRot << ' ' << F(s->thirdVoxSize);
    // Chosen by exact class name, not by cast, so other blocks built on DoorLikeBlock don't print
    // a rotation here.
    if (b.ClassName() == std::string("BlockDoor"))
        o << ' ' << static_cast<const DoorLikeBlock&>(b).yRot;
    // A linked fence is printed as its position and not followed, so joined fences can't recurse.
    // The text therefore can't tell a shared fence from an equal copy; the shaped test compares
    // pointers for that.
    if (auto* f = dynamic_cast<const BlockFence*>(&b)) {
        o << ' ' << (f->targetFence ? P(f->targetFence->pos) : "none") << ' '
          << (f->previousFence ? P(f->previousFence->pos) : "none") << ' ' << P(f->pos) << ' ' << F(f->fencePanelHeight);
    }
    o << '\n';
    return o.str();
}
// The first position is the one the creature is filed under, the second its own worldPos. Both are
// printed so that a mismatch between them shows.
std::string CreatureLine(const WorldPos& p, const Creature& c) {
    return "creature " + P(p) + " " + EnumName(c.Type) + " " + S(c.CreatureName) + " " +
           (c.HasBeenMaxHappiness ? "1" : "0") + " " + P(c.worldPos) + " " + F(c.happiness) + "\n";
}
std::string Dump(const Save& s) {
    std::string out;
    for (const auto& [p, b] : s.blocks)
        out += BlockLine(p, *b);
    for (const auto& [p, c] : s.creatures)
        out += CreatureLine(p, *c);
    return out;
}
// Every filled cell of a chunk, in storing order.
std::string DumpCells(const Chunk& c) {
    std::string out;
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int y = 0; y < Chunk::chunkSizeY; ++y)
            for (int z = 0; z < Chunk::chunkSizeZ; ++z)
                if (const BlockRef& b = c.Cell(x, y, z))
                    out += BlockLine(WorldPos(x, y, z), *b);
    return out;
}

std::string RunMono(const std::string& args) {
    std::string cmd = "'" + std::string(EW_MONO) + "' '" + std::string(EW_SAVES_EXE) + "' " + args;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << cmd;
        return {};
    }
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    // Waits for the program to finish, so its output files are complete when the caller goes on. A
    // non-zero exit fails the test but still returns the text read so far.
    EXPECT_EQ(pclose(pipe), 0) << cmd;
    return out;
}

// The first and third share cell 1,2,3 on purpose. The first name is three characters of three
// UTF-8 bytes each, so S prints it as 18 hex digits.
std::vector<std::shared_ptr<Creature>> GameCreatures() {
    auto make = [](Creature::CreatureType t, const char* name, WorldPos at, float happiness, bool wasFull) {
        auto c = std::make_shared<Creature>(t);
        c->CreatureName = name;
        c->worldPos = at;
        c->happiness = happiness;
        c->HasBeenMaxHappiness = wasFull;
        return c;
    };
    using T = Creature::CreatureType;
    return {make(T::PinkDragon, "小红龙", {1, 2, 3}, 0.5f, true),
            make(T::YellowDragon, "Ruby", {-4, 20, 7}, 1.0f, false),
            make(T::RedDragon, "second in the same cell", {1, 2, 3}, 0.25f, false)};
}

class SaveInterop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(EW_MONO)) << "mono not found: run scripts/install-deps.sh";
        ASSERT_TRUE(fs::exists(EW_SAVES_EXE)) << "the C# side was not compiled (interop_saves_compile_cs)";
        dir_ = fs::path(EW_INTEROP_WORK_DIR) / ("saves-" + std::to_string(getpid()));
        // Process ids are reused, so a directory left by an earlier run that was cut short could
        // carry the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Has to come before SaveLocation is asked for below: folder_ must lie inside the test's
        // own directory, not in the real data folder.
        DataFolder::SetOverride(dir_ / "data");
        world_ = engine_.scene().CreateObject("World")->AddComponent<World>();
        world_->store = std::make_shared<SaveFileStore>();
        folder_ = Serialization::SaveLocation(world_->worldName);
    }
    void TearDown() override {
        // The override outlives the fixture, so it is reset before the directory it names is
        // removed.
        DataFolder::SetOverride({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path ChunkFile() const { return folder_ / Serialization::FileName(kOrigin); }
    // The span only views the local string, so the bytes last just until this returns; the decoded
    // Save must not point into them.
    std::shared_ptr<Save> Read(const fs::path& file) const {
        std::string bytes = ReadWholeFile(file);
        return Serialization::DecodeSave(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }

    Engine engine_;
    // Created by the engine's scene in SetUp; the fixture only borrows it and does not delete it.
    World* world_ = nullptr;
    fs::path dir_, folder_;
};

TEST_F(SaveInterop, MonoReadsTheChunkFileTheGameWrites) {
    world_->CreateChunk(kOrigin.x, kOrigin.y, kOrigin.z);
    for (const Placed& p : kChunk) {
        // Blocks go in by world coordinates: local 0,3,0 becomes -10,3,20.
        world_->SetBlockFromUser(kOrigin.x + p.local.x, kOrigin.y + p.local.y, kOrigin.z + p.local.z, p.make());
    }
    world_->SaveAll();
    // The name is spelled out because ChunkFile() gets it from the same FileName function as the
    // game would, and a change of format would go unnoticed.
    ASSERT_TRUE(fs::exists(folder_ / "-10,0,20.bin"));

    std::string ours = Dump(*Read(ChunkFile()));
    // The burning grass: class air, changed 1, isFire 0. Comparing with Mono alone would not show
    // this, as both sides read the same file.
    EXPECT_NE(ours.find("block 5,6,7 BlockAir 10"), std::string::npos) << ours;
    EXPECT_EQ(RunMono("dump '" + ChunkFile().string() + "'"), ours);

    const fs::path mono = dir_ / "mono-chunk.bin";
    RunMono("write-chunk '" + mono.string() + "'");
    std::string a = ReadWholeFile(ChunkFile()), b = ReadWholeFile(mono);
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Compared inside EXPECT_TRUE so that a failure prints sizes and an offset instead of two
    // binary files.
    EXPECT_TRUE(a == b) << a.size() << " bytes against Mono's " << b.size() << ", first difference at byte " << at;
}

TEST_F(SaveInterop, TheGameLoadsTheChunkFileMonoWrites) {
    // The file must be in place before CreateChunk, which is where the stored blocks are loaded.
    RunMono("write-chunk '" + ChunkFile().string() + "'");
    const std::string monoView = RunMono("dump '" + ChunkFile().string() + "'");
    world_->CreateChunk(kOrigin.x, kOrigin.y, kOrigin.z);  // no generator: only the stored blocks
    Chunk* c = world_->chunks.Find(kOrigin);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(DumpCells(*c), monoView);
    // The water at 2,69,4 is the top block of column x 2, z 4. The height is not part of the dump,
    // so it gets its own check.
    EXPECT_EQ(c->BlockHeight(2, 4), 69);
    EXPECT_TRUE(dynamic_cast<BlockFairyFlower*>(c->Cell(4, 4, 4).get()));
    EXPECT_TRUE(dynamic_cast<BlockGem*>(c->Cell(9, 1, 9).get()));
}

// Stairs, a door, two joined fences and a fire, as SaveInterop.cs Shaped() writes them.
void PlaceShaped(Chunk& c) {
    auto stairs = NewBlock<BlockStairs>();
    stairs->pos = WorldPos(-9, 5, 21);
    stairs->yRot = 90;
    c.Cell(1, 5, 1) = stairs;
    c.Cell(2, 5, 2) = NewBlock<BlockDoor>(270);
    auto a = NewBlock<BlockFence>();
    auto b = NewBlock<BlockFence>();
    a->pos = WorldPos(-7, 5, 23);
    b->pos = WorldPos(-7, 5, 24);
    // Only this direction is linked; the second fence's previousFence is not set here.
    a->targetFence = b;
    c.Cell(3, 5, 3) = a;
    c.Cell(3, 5, 4) = b;
    auto fire = NewBlock<BlockFire>();  // the bare stored form: no fire list, no scene objects
    fire->overrideBlock = NewBlock<BlockLeaves>();
    c.Cell(4, 5, 4) = fire;
}

TEST_F(SaveInterop, ShapedBlocksAgreeWithMonoBothWays) {
    world_->CreateChunk(kOrigin.x, kOrigin.y, kOrigin.z);
    Chunk* c = world_->chunks.Find(kOrigin);
    ASSERT_NE(c, nullptr);
    PlaceShaped(*c);
    world_->SaveAll();
    std::string ours = Dump(*Read(ChunkFile()));
    EXPECT_NE(ours.find("block 4,5,4 BlockAir"), std::string::npos) << "the fire is stored as air\n" << ours;
    // Reads as changed but not burning, half sizes 0.1 and 0.5, target fence at -7,5,24, no
    // previous fence, own position -7,5,23.
    EXPECT_NE(ours.find("3,5,3 BlockFence 10 3dcccccd 3f000000 -7,5,24 none -7,5,23"), std::string::npos) << ours;
    EXPECT_EQ(RunMono("dump '" + ChunkFile().string() + "'"), ours);

    const fs::path mono = dir_ / "mono-shaped.bin";
    RunMono("write-shaped '" + mono.string() + "'");
    EXPECT_TRUE(ReadWholeFile(ChunkFile()) == ReadWholeFile(mono)) << "the same bytes as BinaryFormatter";

    // and the game reads Mono's file back into the same blocks, the fence link included
    world_->DestroyChunk(kOrigin.x, kOrigin.y, kOrigin.z);
    // Copied between destroying and recreating the chunk: the old blocks are gone from memory and
    // CreateChunk then finds Mono's file under the chunk's own name.
    fs::copy_file(mono, ChunkFile(), fs::copy_options::overwrite_existing);
    world_->CreateChunk(kOrigin.x, kOrigin.y, kOrigin.z);
    Chunk* again = world_->chunks.Find(kOrigin);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(DumpCells(*again), RunMono("dump '" + mono.string() + "'"));
    auto* first = dynamic_cast<BlockFence*>(again->Cell(3, 5, 3).get());
    ASSERT_NE(first, nullptr);
    // Pointer equality is the point: a second fence with the same position would print the same
    // text yet be cut off from the one in the cell.
    EXPECT_EQ(first->targetFence.get(), again->Cell(3, 5, 4).get()) << "one object, referred to by identity";
}

TEST_F(SaveInterop, CreatureFilesAgreeBothWays) {
    Serialization::SaveCreatures(GameCreatures(), *world_);
    const fs::path ours = folder_ / "creature.bin";
    const std::string oursView = Dump(*Read(ours));
    EXPECT_EQ(RunMono("dump '" + ours.string() + "'"), oursView);
    EXPECT_EQ(oursView.find("second in the same cell"), std::string::npos);

    const fs::path mono = dir_ / "mono-creature.bin";
    RunMono("write-creatures '" + mono.string() + "'");
    EXPECT_TRUE(ReadWholeFile(ours) == ReadWholeFile(mono)) << "the same creatures give the same bytes";

    // From here on the game's path holds Mono's bytes, so both LoadCreatures and the last dump
    // read the file Mono wrote.
    fs::rename(mono, ours);
    auto back = Serialization::LoadCreatures(*world_);
    ASSERT_TRUE(back.has_value());
    std::string loaded;
    // The loaded list carries no cell keys, so worldPos stands in for them; the texts match only
    // if Mono's keys equal the creatures' positions and the order is kept.
    for (const auto& c : *back)
        loaded += CreatureLine(c->worldPos, *c);
    EXPECT_EQ(loaded, RunMono("dump '" + ours.string() + "'"));
}

}  // namespace
}  // namespace ew
