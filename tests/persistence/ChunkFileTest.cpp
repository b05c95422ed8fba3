// Chunk files: which blocks are kept, how they come back over generated terrain, the file names
// and folders, and what happens to files that cannot be read or saves that do not finish.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <set>

#include "SaveFixture.h"
#include "blocks/BlockObj.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Log.h"
#include "engine/fs/FileIO.h"
#include "world/BasicBlocks.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using MoxVoxel::Chunk;
using test::SaveWorld;

// Sets only the fire flag on plain grass, so a save can meet a burning block without any fire of
// the game running.
class Burning : public BlockGrass {
public:
    Burning() { isFire = true; }
};

// Returns bare names, so callers join them to the folder again before reading. They are sorted
// because directory_iterator gives no fixed order and the tests compare against fixed lists. The
// folder must exist, otherwise the iterator throws.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// Decodes the file directly, without a chunk in between, so a test sees what was stored rather
// than what loading made of it.
std::shared_ptr<Save> ReadBack(const fs::path& file) {
    std::string bytes = ReadWholeFile(file);
    return Serialization::DecodeSave(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Binary mode and trunc make the file hold exactly these bytes, with nothing left of earlier
// content. The stream does not create folders, so tests that start without a save call
// create_directories first.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ChunkFiles, NamesAndFoldersFollowTheOriginAndTheWorldName) {
    struct Case {
        WorldPos origin;
        const char* name;
    };
    // The last origin uses the largest multiple of 10 that fits a 32-bit int (the maximum is
    // 2147483647), with both signs, so a name has to carry all ten digits and the minus.
    const Case cases[] = {
        {{-10, 0, 20}, "-10,0,20.bin"},
        {{0, 0, 0}, "0,0,0.bin"},
        {{2147483640, -70, -2147483640}, "2147483640,-70,-2147483640.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Serialization::FileName(c.origin), c.name);

    test::TempDataFolder data;
    // Asking for the location also creates the folder, which the is_directory check below relies
    // on. The returned path ends in a slash, so a file name can be appended directly.
    std::string folder = Serialization::SaveLocation("world2");
    EXPECT_EQ(folder, (data.path() / "voxelGameSaves" / "world2").string() + "/");
    EXPECT_TRUE(fs::is_directory(folder));

    for (const char* bad : {"", "..", "../world2", "a/b", "/tmp", "my world", "w\\x", "world.2"}) {
        EXPECT_THROW(Serialization::SaveLocation(bad), std::invalid_argument) << bad;
    }
    // Every refused name has to throw before a folder is made for it, so world2 is still the only
    // entry.
    EXPECT_EQ(FilesIn(data.path() / "voxelGameSaves"), std::vector<fs::path>{"world2"});
}

TEST(ChunkFiles, OnlyChangedBlocksAreKeptAndAFireAsAir) {
    SaveWorld w;
    Chunk* c = w.Make(-10, 20);
    w.world->SaveAll();
    EXPECT_FALSE(fs::exists(w.ChunkFile(-10, 20))) << "a chunk nobody changed writes no file";

    auto metal = NewBlock<BlockMetal>(6, 3);
    w.world->SetBlockFromUser(-8, 10, 21, metal);                // local 2,10,1
    w.world->SetBlockFromUser(-10, 7, 20, NewBlock<Burning>());  // local 0,7,0
    auto water = NewBlock<BlockWater>();
    // 0.75 has an exact binary form, so the value read back can be compared with EXPECT_EQ.
    water->waterHeightMod = 0.75f;
    c->Cell(9, 69, 9) = water;  // changed, though not placed by the user
    w.world->SaveAll();

    std::shared_ptr<Save> s = ReadBack(w.ChunkFile(-10, 20));
    ASSERT_EQ(s->blocks.size(), 3u);
    EXPECT_TRUE(s->creatures.empty());
    // stored in x, y, z order, with the keys local to the chunk
    EXPECT_EQ(s->blocks[0].first, WorldPos(0, 7, 0));
    // The burning grass comes back as air without the fire flag. It is still marked changed,
    // because an unmarked block would be left out of the next save and the generated block would
    // return.
    EXPECT_STREQ(s->blocks[0].second->ClassName(), "BlockAir");
    EXPECT_TRUE(s->blocks[0].second->changed);
    EXPECT_FALSE(s->blocks[0].second->isFire);
    // The metal was placed first but comes second: the order follows the cell, x 0 before 2 before
    // 9, not the time of the edit. Its key is the world cell minus the chunk origin: -8 - (-10) =
    // 2 and 21 - 20 = 1.
    EXPECT_EQ(s->blocks[1].first, WorldPos(2, 10, 1));
    auto* m = dynamic_cast<BlockMetal*>(s->blocks[1].second.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->startX, 6);
    EXPECT_EQ(m->startY, 3);
    EXPECT_EQ(s->blocks[2].first, WorldPos(9, 69, 9));
    auto* wt = dynamic_cast<BlockWater*>(s->blocks[2].second.get());
    ASSERT_NE(wt, nullptr);
    EXPECT_EQ(wt->waterHeightMod, 0.75f);
    EXPECT_TRUE(dynamic_cast<Burning*>(c->Cell(0, 7, 0).get())) << "saving leaves the burning block in the world";
}

TEST(ChunkFiles, StoredBlocksReplaceGeneratedOnesAndRaiseHeights) {
    SaveWorld w;
    w.Make(0, 0);
    w.world->SetBlockFromUser(3, 2, 3, NewBlock<BlockAir>());   // dug out of the ground
    w.world->SetBlockFromUser(5, 8, 5, NewBlock<BlockSand>());  // placed, then removed
    w.world->SetBlockFromUser(5, 8, 5, NewBlock<BlockAir>());
    w.world->SetBlockFromUser(1, 6, 1, NewBlock<BlockMetal>(12, 4));
    // This test never calls SaveAll, so Reload itself has to write the chunk before building it
    // again. It returns a new chunk pointer, and the one from before must not be used afterwards.
    Chunk* c = w.Reload(0, 0);
    // the cell header says air, and an air block is not solid: the ground stays removed
    EXPECT_STREQ(c->Cell(3, 2, 3)->ClassName(), "BlockAir");
    // A cell that was filled and then cleared holds an air block, not a null reference, because
    // the removal is itself a stored change.
    EXPECT_STREQ(c->Cell(5, 8, 5)->ClassName(), "BlockAir");
    EXPECT_STREQ(c->Cell(3, 1, 3)->ClassName(), "BlockGrass") << "the generated neighbour is untouched";
    EXPECT_FALSE(c->Cell(3, 1, 3)->changed);
    auto* m = dynamic_cast<BlockMetal*>(c->Cell(1, 6, 1).get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->startX, 12);
    EXPECT_EQ(m->startY, 4);
    EXPECT_TRUE(m->changed) << "read-back blocks are written again at the next save";
    // The height of a column is the y of its topmost block, so the metal at y 6 gives 6.
    EXPECT_EQ(c->BlockHeight(1, 1), 6);

    // a stored key at the top of the chunk raises the column and the chunk height to 69
    c->Cell(7, 69, 2) = NewBlock<BlockGlass>();
    c = w.Reload(0, 0);
    EXPECT_STREQ(c->Cell(7, 69, 2)->ClassName(), "BlockGlass");
    EXPECT_EQ(c->BlockHeight(7, 2), 69);
    EXPECT_EQ(c->maxHeight, 69);
    // Only the column that holds the stored block rises. The column beside it keeps the ground
    // height, while maxHeight covers the whole chunk.
    EXPECT_EQ(c->BlockHeight(6, 2), test::kGroundHeight);
}

TEST(ChunkFiles, AChunkWithNothingChangedKeepsItsOlderFile) {
    SaveWorld w;
    Chunk* c = w.Make(0, 0);
    w.world->SetBlockFromUser(4, 9, 4, NewBlock<BlockSand>());
    w.world->SaveAll();
    std::string before = ReadWholeFile(w.ChunkFile(0, 0));
    // a chunk whose changed blocks are all marked unmodified again has nothing to write
    c->SetBlocksUnmodified();
    // The sand is still in its cell but no longer counts as changed. Writing an empty save here
    // would replace the file and lose the sand at the next load, so the store has to skip the
    // chunk.
    w.world->SaveAll();
    EXPECT_EQ(ReadWholeFile(w.ChunkFile(0, 0)), before);
}

// Runs the encoder and decoder in memory, without a world or a file, so a failure here points at
// the format and not at the chunk or the store.
TEST(ChunkFiles, EveryBlockKindSurvivesARoundTrip) {
    std::vector<BlockRef> kinds = {NewBlock<Block>(),
                                   NewBlock<BlockNull>(),
                                   NewBlock<BlockSnow>(),
                                   NewBlock<BlockRockyEarth>(),
                                   NewBlock<BlockSnowGrass>(),
                                   NewBlock<BlockLavaSmoke>(),
                                   NewBlock<BlockCrosshatch>(30, 9),
                                   NewBlock<BlockWool>(24, 12),
                                   NewBlock<BlockMulticolour>(1, 2)};
    // Walks the whole range of block types, so a type added below kBlockTypeCount is covered
    // without touching this test.
    for (int t = 0; t < BlockObj::kBlockTypeCount; ++t) {
        kinds.push_back(BlockObj::CreateBlock(static_cast<BlockObj::BlockType>(t)));
    }
    Save save;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Gives each block a different value, in eighths so that it is exact as a float: block 3
        // gets 0.375. Values swapped between two blocks would show in the comparison below.
        kinds[i]->halfVoxSizeY = static_cast<float>(i) / 8;
        // Turns the index into a cell of its own: block 23 goes to (3, 2, 0). The keys are not in
        // x, y, z order, and the blocks are later matched by index, so the encoder must keep the
        // order of the list.
        save.blocks.emplace_back(WorldPos(static_cast<int>(i) % 10, static_cast<int>(i) / 10, 0), kinds[i]);
    }
    std::shared_ptr<Save> back;
    ASSERT_NO_THROW(back = Serialization::DecodeSave(Serialization::EncodeSave(save)));
    ASSERT_EQ(back->blocks.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Block& a = *kinds[i];
        const Block& b = *back->blocks[i].second;
        EXPECT_STREQ(b.ClassName(), a.ClassName());
        // Compares the C++ type as well as the name, since two classes could report the same
        // ClassName.
        EXPECT_EQ(typeid(b), typeid(a)) << a.ClassName();
        EXPECT_EQ(b.halfVoxSizeY, a.halfVoxSizeY) << a.ClassName();
        if (auto* ca = dynamic_cast<const ColouredBlock*>(&a)) {
            auto* cb = dynamic_cast<const ColouredBlock*>(&b);
            ASSERT_NE(cb, nullptr);
            EXPECT_EQ(cb->startX, ca->startX) << a.ClassName();
            EXPECT_EQ(cb->startY, ca->startY) << a.ClassName();
        }
    }
}

// What the game does with a file it cannot use: log it, move it aside, keep the terrain.
TEST(ChunkFiles, AnUnreadableFileIsSetAsideAndTheTerrainKept) {
    // Declared outside the block so that the bytes outlive the world that wrote them. Each case
    // below then damages a copy and loads it in a fresh world.
    std::string valid;
    {
        SaveWorld w;
        w.Make(0, 0);
        // This dug cell is the probe: if any part of a damaged file were applied, cell (1, 2, 3)
        // would be air instead of the generated grass.
        w.world->SetBlockFromUser(1, 2, 3, NewBlock<BlockAir>());
        w.world->SaveAll();
        valid = ReadWholeFile(w.ChunkFile(0, 0));
    }
    Save foreign;  // a well-formed stream of a class the game does not know
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "not a save file at all"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"one byte flipped in a record kind",
         [&] {
             std::string b = valid;
             b[b.size() - 1] = 0x42;  // the end record
             return b;
         }()},
        {"an unknown class",
         [&] {
             std::string b = valid;
             auto at = b.rfind("BlockAir");  // the class record (the first is the pair's member type)
             // The new name is as long as the old one, so every other byte keeps its place and
             // only the class name is wrong. The library name below is swapped the same way, 15
             // characters for 15.
             b.replace(at, 8, "BlockXyz");
             return b;
         }()},
        {"the game's classes from another library",
         [&] {
             std::string b = valid;
             auto at = b.find("Assembly-CSharp");  // the library record
             b.replace(at, 15, "Assembly-CShark");
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SaveWorld w;
        fs::create_directories(w.Folder());
        WriteBytes(w.ChunkFile(0, 0), c.bytes);
        // The capture has to exist before Make, which reads the file while it creates the chunk.
        // Muting the console only keeps the expected error out of the test output; the capture
        // still receives it.
        LogCapture log;
        Log::SetConsoleMuted(true);
        Chunk* chunk = w.Make(0, 0);
        Log::SetConsoleMuted(false);
        ASSERT_NE(chunk, nullptr) << c.what;
        EXPECT_STREQ(chunk->Cell(1, 2, 3)->ClassName(), "BlockGrass") << c.what << ": generated terrain kept";
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains("cannot read the save file")) << c.what;
        EXPECT_FALSE(fs::exists(w.ChunkFile(0, 0))) << c.what;
        std::vector<fs::path> files = FilesIn(w.Folder());
        ASSERT_EQ(files.size(), 1u) << c.what;
        // rfind with position 0 can only match at the start, so this is a prefix test. The rest of
        // the name is left open because it differs from file to file.
        EXPECT_EQ(files[0].string().rfind("0,0,0.bin.corrupt-", 0), 0u) << files[0];
        EXPECT_EQ(ReadWholeFile(w.Folder() / files[0]), c.bytes) << c.what << ": moved, not changed";

        // the game goes on and saves the chunk afresh
        w.world->SetBlockFromUser(2, 2, 2, NewBlock<BlockAir>());
        w.world->SaveAll();
        // One block means that the new file holds only the edit just made and takes nothing over
        // from the file that was set aside.
        EXPECT_EQ(ReadBack(w.ChunkFile(0, 0))->blocks.size(), 1u) << c.what;
    }
}

TEST(ChunkFiles, ASecondBadFileOfTheSameChunkDoesNotOverwriteTheFirst) {
    SaveWorld w;
    fs::create_directories(w.Folder());
    Log::SetConsoleMuted(true);
    for (const char* bytes : {"first", "second"}) {
        WriteBytes(w.ChunkFile(0, 0), bytes);
        w.Make(0, 0);
        // Unloads the chunk so that the next Make has to read the file again. Nothing in it was
        // changed, so no good file appears beside the bad ones.
        w.world->DestroyChunk(0, 0, 0);
    }
    Log::SetConsoleMuted(false);
    std::vector<fs::path> files = FilesIn(w.Folder());
    ASSERT_EQ(files.size(), 2u);
    std::set<std::string> contents;
    for (const auto& f : files)
        contents.insert(ReadWholeFile(w.Folder() / f));
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

// Each bad key lies one step past an edge: x and z run from 0 to 9 and y from 0 to 69. Such a key
// costs its own block and a warning, while the rest of the file is still used.
TEST(ChunkFiles, KeysOutsideTheChunkAreLeftOut) {
    SaveWorld w;
    Save s;
    s.blocks.emplace_back(WorldPos(10, 0, 0), NewBlock<BlockSand>());
    s.blocks.emplace_back(WorldPos(0, -1, 0), NewBlock<BlockSand>());
    s.blocks.emplace_back(WorldPos(0, 70, 0), NewBlock<BlockSand>());
    s.blocks.emplace_back(WorldPos(4, 4, 4), NewBlock<BlockSand>());
    fs::create_directories(w.Folder());
    auto bytes = Serialization::EncodeSave(s);
    WriteBytes(w.ChunkFile(0, 0), std::string(bytes.begin(), bytes.end()));
    LogCapture log;
    Log::SetConsoleMuted(true);
    Chunk* c = w.Make(0, 0);
    Log::SetConsoleMuted(false);
    EXPECT_STREQ(c->Cell(4, 4, 4)->ClassName(), "BlockSand");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // The key at y 70 must not raise the chunk height either, and the accepted block at y 4 is no
    // higher than the ground.
    EXPECT_EQ(c->maxHeight, test::kGroundHeight);
}

// Holds the process's file-size limit low for a scope, so that the next large write fails
// part-way, as a crash or a full disk would stop it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit
        // fails with an error that the store can handle, so this must come before the limit is
        // lowered.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Lowers only the soft limit. The hard limit stays, because a process without privileges
        // could not raise that one again in the destructor. The limit holds for every file the
        // process writes, so the scope should stay short.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit is lifted while the signal is still ignored, so no
        // write can meet the low limit with the default handler in place.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(ChunkFiles, ASaveThatStopsBeforeTheRenameLeavesTheOldFile) {
    SaveWorld w;
    Chunk* c = w.Make(0, 0);
    w.world->SetBlockFromUser(1, 5, 1, NewBlock<BlockSand>());
    w.world->SaveAll();
    const std::string old = ReadWholeFile(w.ChunkFile(0, 0));

    // now every cell changed: a file far larger than the limit
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int y = 0; y < Chunk::chunkSizeY; ++y)
            for (int z = 0; z < Chunk::chunkSizeZ; ++z)
                c->Cell(x, y, z) = NewBlock<BlockMetal>(x, y);
    LogCapture log;
    {
        // Leaves room for the old file plus 4096 bytes, so the save can begin but not finish. The
        // inner scope ends before the checks and the second SaveAll, which need the normal limit.
        FileSizeLimit limit(old.size() + 4096);
        Log::SetConsoleMuted(true);
        w.world->SaveAll();
        Log::SetConsoleMuted(false);
    }
    EXPECT_TRUE(log.Contains("cannot save 0,0,0.bin")) << "the store reports the failed save";
    EXPECT_EQ(ReadWholeFile(w.ChunkFile(0, 0)), old);
    EXPECT_EQ(FilesIn(w.Folder()), std::vector<fs::path>{"0,0,0.bin"}) << "no temporary file is left behind";

    w.world->SaveAll();  // with room again, the full chunk is written
    // The failed save must leave the blocks marked as changed, otherwise this second one would
    // find nothing to write and the old file would stay.
    EXPECT_EQ(ReadBack(w.ChunkFile(0, 0))->blocks.size(), static_cast<std::size_t>(Chunk::kCellCount));
}

TEST(ChunkFiles, AWorldWithAnUnsafeNameIsNeverWrittenOrRead) {
    SaveWorld w("../escape");
    LogCapture log;
    Log::SetConsoleMuted(true);
    w.Make(0, 0);
    w.world->SetBlockFromUser(1, 5, 1, NewBlock<BlockSand>());
    w.world->SaveAll();
    Log::SetConsoleMuted(false);
    // SaveLocation throws for such a name, but here the refusal has to arrive as log entries: an
    // exception leaving Make or SaveAll would fail the test.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("may only hold letters"));
    EXPECT_FALSE(fs::exists(w.data.path() / "voxelGameSaves"));
    // Followed literally, voxelGameSaves/../escape would end up here, directly in the data folder.
    // The check above shows that not even the parent folder is made for a refused name.
    EXPECT_FALSE(fs::exists(w.data.path() / "escape"));
}

// A save stopped by a kill leaves its temporary file (".NAME.tmp-..."); the next start sweeps
// them, looking at NAME first: a readable NAME stays and the temporary file goes; a missing or
// unreadable NAME gives way to a temporary file that holds a whole save.
TEST(ChunkFiles, TheNextStartSweepsTheTemporaryFilesOfInterruptedSaves) {
    std::string older, newer;
    {
        SaveWorld w;
        w.Make(0, 0);
        w.world->SetBlockFromUser(1, 5, 1, NewBlock<BlockSand>());
        w.world->SaveAll();
        older = ReadWholeFile(w.ChunkFile(0, 0));
        w.world->SetBlockFromUser(2, 5, 2, NewBlock<BlockSand>());
        w.world->SaveAll();
        newer = ReadWholeFile(w.ChunkFile(0, 0));
    }
    // Cutting the last 7 bytes removes the end of the stream, so most of the content is there but
    // it is not a whole save.
    const std::string partial = newer.substr(0, newer.size() - 7);
    struct Case {
        const char* what;
        std::optional<std::string> real;  // none: no file
        std::string temp;
        // An empty string means that no file may exist after the sweep.
        std::string after;                // what 0,0,0.bin holds after the sweep
        std::size_t blocksLoaded;
    };
    // The older save holds one sand block and the newer two, so blocksLoaded tells which of them
    // the chunk was built from. In the second case the older file wins although the temporary one
    // is whole and newer.
    const Case cases[] = {
        {"a readable file and a partial save", older, partial, older, 1},
        {"a readable file and a whole newer save", older, newer, older, 1},
        {"no file and a partial save", std::nullopt, partial, "", 0},
        {"no file and a whole save", std::nullopt, newer, newer, 2},
        {"an unreadable file and a whole save", std::string("garbage"), newer, newer, 2},
    };
    for (const Case& c : cases) {
        SaveWorld w;
        fs::create_directories(w.Folder());
        if (c.real) WriteBytes(w.ChunkFile(0, 0), *c.real);
        WriteBytes(w.Folder() / ".0,0,0.bin.tmp-4242-0-17", c.temp);
        // Also a hidden file, but without the temporary name pattern, so a sweep that removed
        // every dot file would be caught.
        WriteBytes(w.Folder() / ".notes.txt", "not ours");
        Log::SetConsoleMuted(true);
        // The files were written after the world was set up, so the sweep has to happen within
        // this call, and before the chunk file is read: otherwise a recovered save would not show
        // up in the cells.
        Chunk* chunk = w.Make(0, 0);
        Log::SetConsoleMuted(false);
        std::vector<fs::path> files = FilesIn(w.Folder());
        std::size_t temps = 0, aside = 0;
        for (const auto& f : files) {
            // The comparison adds 1 for a match and 0 otherwise.
            temps += f.string().find(".tmp-") != std::string::npos;
            aside += f.string().find(".corrupt-") != std::string::npos;
        }
        EXPECT_EQ(temps, 0u) << c.what;
        // The unreadable file is set aside under a corrupt name even though a whole save takes its
        // place, so its bytes are not lost.
        EXPECT_EQ(aside, c.real && *c.real == "garbage" ? 1u : 0u) << c.what;
        EXPECT_TRUE(fs::exists(w.Folder() / ".notes.txt")) << c.what << ": other files are left alone";
        if (c.after.empty()) {
            EXPECT_FALSE(fs::exists(w.ChunkFile(0, 0))) << c.what;
        } else {
            EXPECT_EQ(ReadWholeFile(w.ChunkFile(0, 0)), c.after) << c.what;
        }
        int sand = 0;
        // The two sand blocks were placed at (1, 5, 1) and (2, 5, 2), so one number serves for
        // both x and z. The cell may be null when nothing was loaded, hence the test before
        // ClassName.
        for (int x : {1, 2}) {
            const BlockRef cell(chunk->Cell(x, 5, x));
            sand += cell && std::string(cell->ClassName()) == "BlockSand";
        }
        EXPECT_EQ(static_cast<std::size_t>(sand), c.blocksLoaded) << c.what;
    }
}

}  // namespace
}  // namespace ew
