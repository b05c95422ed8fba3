// emberwild-save: dump prints a game-written file as JSON; check reports the files that fail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persistence/SaveFixture.h"
#include "engine/core/Log.h"
#include "blocks/FireBlocks.h"
#include "blocks/FenceBlocks.h"
#include "tools/save/SaveTool.h"
#include "world/BasicBlocks.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// What one run of the tool leaves behind: its exit code and the text written to each stream. In
// these tests 0 is success, 1 means a file is bad, and 2 means the command line or the folder
// given to check cannot be used.
struct ToolRun {
    int code;
    std::string out, err;
};

// Calls the tool's entry function inside the test process, with string streams in place of the
// standard ones, so that both texts can be searched afterwards.
ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = tools::RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A world folder holding two chunk files and a creature file written by the game.
struct ToolWorld : test::SaveWorld {
    ToolWorld() {
        Make(0, 0);
        Make(-10, 20);
        // One change falls in each chunk: -7,5,23 lies three blocks in from the corner of the
        // chunk at -10,20, as 3,5,3 does in the one at 0,0.
        world->SetBlockFromUser(3, 5, 3, NewBlock<BlockMetal>(6, 2));
        world->SetBlockFromUser(-7, 5, 23, NewBlock<BlockAir>());
        world->SaveAll();
        auto c = std::make_shared<Creature>(Creature::CreatureType::PinkDragon);
        c->worldPos = WorldPos(1, 2, 3);
        // Creatures are saved by a call of their own. Their file is the third one that check
        // counts.
        Serialization::SaveCreatures({c}, *world);
    }
};

TEST(SaveTool, DumpPrintsEveryStoredMember) {
    ToolWorld w;
    ToolRun r = Tool({"dump", (w.Folder() / "0,0,0.bin").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* text :
         {"\"Save\"", "\"BlockMetal\"", "\"startX\"", "\"halfVoxSizeX\"", "\"$ref\"", "\"WorldPos\""}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << " in\n" << r.out;
    }
    ToolRun c = Tool({"dump", (w.Folder() / "creature.bin").string()});
    EXPECT_EQ(c.code, 0) << c.err;
    EXPECT_NE(c.out.find("Creature+CreatureType"), std::string::npos) << c.out;
}

TEST(SaveTool, CheckReportsTheFilesThatDoNotDecode) {
    ToolWorld w;
    ToolRun good = Tool({"check", w.Folder().string()});
    EXPECT_EQ(good.code, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("3 save files, 0 bad"), std::string::npos) << good.out;

    { std::ofstream(w.Folder() / "10,0,0.bin") << "broken"; }
    { std::ofstream(w.Folder() / ".0,0,0.bin.tmp-1-2-3") << "an unfinished save"; }
    // Two files were added but the count rises only from 3 to 4, since an unfinished save is named
    // and not counted. Each temporary stream is closed at the end of its statement, so the bytes
    // are written before the tool reads them.
    ToolRun bad = Tool({"check", w.Folder().string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("BAD   10,0,0.bin"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("tmp   .0,0,0.bin.tmp-1-2-3: an unfinished save of 0,0,0.bin"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("4 save files, 1 bad"), std::string::npos) << bad.out;

    // The same broken file also fails dump, which gives its reason on the error stream, while
    // check puts its findings in the normal output.
    ToolRun dump = Tool({"dump", (w.Folder() / "10,0,0.bin").string()});
    EXPECT_EQ(dump.code, 1);
    EXPECT_NE(dump.err.find("does not decode"), std::string::npos) << dump.err;
}

TEST(SaveTool, UsageErrorsExitWithTwo) {
    test::TempDataFolder data;
    // In order: no command, a command without its argument twice, an unknown command, one argument
    // too many, and a folder that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"dump"}, {"check"}, {"list", "x"}, {"dump", "a", "b"}, {"check", (data.path() / "missing").string()}};
    for (const auto& args : cases)
        EXPECT_EQ(Tool(args).code, 2) << args.size();
    EXPECT_EQ(Tool({"dump", (data.path() / "missing.bin").string()}).code, 1) << "a file that cannot be read is bad";
}

TEST(SaveTool, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h"}) {
        ToolRun help = Tool({flag});
        EXPECT_EQ(help.code, 0) << flag;
        EXPECT_NE(help.out.find("emberwild-save dump FILE"), std::string::npos) << flag;
        // Help that was asked for is ordinary output, so the error stream stays empty.
        EXPECT_EQ(help.err, "") << flag;
    }
}

// check says what the game does with each file, by the game's own reading: refused files are
// BAD with the game's reason, what it leaves out is a warning, and files it never opens are named.
TEST(SaveTool, CheckReportsWhatTheGameRefusesLeavesOutAndNeverLoads) {
    ToolWorld w;
    // Encodes with the game's own writer, so these files are well formed and the verdict of check
    // depends on their contents or their names, not on damaged bytes.
    auto write = [&](const std::string& name, Save& save) {
        std::vector<std::uint8_t> bytes = Serialization::EncodeSave(save);
        std::ofstream(w.Folder() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    Save fires;
    auto a = NewBlock<BlockFire>(), b = NewBlock<BlockFire>();
    a->overrideBlock = b;
    b->overrideBlock = a;
    fires.blocks.emplace_back(WorldPos(1, 1, 1), a);
    write("20,0,0.bin", fires);
    // The two fires hold each other in memory as well as in the file, so one link is cut once the
    // file is written; otherwise neither would be freed.
    a->overrideBlock.reset();
    Save fences;
    auto p = NewBlock<BlockFence>(), q = NewBlock<BlockFence>(), r = NewBlock<BlockFence>();
    // A ring of references is not refused in itself: these fences pass as ok, while the two fires
    // above are bad.
    p->targetFence = r;  // joined round, as the game joins three posts in a row
    r->targetFence = q;
    q->targetFence = p;
    fences.blocks = {{WorldPos(0, 5, 0), p}, {WorldPos(1, 5, 0), q}, {WorldPos(2, 5, 0), r}};
    write("30,0,0.bin", fences);
    // Cutting one link is enough to open the ring of three, and the rest can then be freed in
    // turn.
    p->targetFence.reset();
    Save outside;
    outside.blocks.emplace_back(WorldPos(12, 0, 0), NewBlock<BlockSand>());
    write("40,0,0.bin", outside);
    // These hold the same save as 40,0,0.bin, so only their names can make them unused.
    for (const char* name : {"5,0,0.bin", "01,0,0.bin", "0,70,0.bin", "notes.bin"}) write(name, outside);

    ToolRun r1 = Tool({"check", w.Folder().string()});
    EXPECT_EQ(r1.code, 1) << r1.out;
    // The total of 6 is the three files of ToolWorld plus 20, 30 and 40; the four unused ones are
    // not counted.
    for (const char* line :
         {"BAD   20,0,0.bin: a fire wrapped around another fire", "ok    30,0,0.bin", "ok    40,0,0.bin",
          "warn  40,0,0.bin: a block at 12,0,0 lies outside the chunk", "unused 5,0,0.bin", "unused 01,0,0.bin",
          "unused 0,70,0.bin", "unused notes.bin", "6 save files, 1 bad"}) {
        EXPECT_NE(r1.out.find(line), std::string::npos) << line << " in\n" << r1.out;
    }

    // and the game agrees: it sets aside the one file, loads the others
    Log::SetConsoleMuted(true);
    // Making the chunks at these places has the game read the two files written above. The log is
    // muted because one of them is meant to be refused.
    w.Make(20, 0);
    w.Make(30, 0);
    Log::SetConsoleMuted(false);
    EXPECT_FALSE(fs::exists(w.Folder() / "20,0,0.bin"));
    EXPECT_TRUE(fs::exists(w.Folder() / "30,0,0.bin"));
}

}  // namespace
}  // namespace ew
