// emberwild-save: dump prints a game-written file as JSON; check reports the files that fail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persistence/SaveFixture.h"
#include "tools/save/SaveTool.h"
#include "world/BasicBlocks.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code;
    std::string out, err;
};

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
        world->SetBlockFromUser(3, 5, 3, NewBlock<BlockMetal>(6, 2));
        world->SetBlockFromUser(-7, 5, 23, NewBlock<BlockAir>());
        world->SaveAll();
        auto c = std::make_shared<Creature>(Creature::CreatureType::PinkDragon);
        c->worldPos = WorldPos(1, 2, 3);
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
    ToolRun bad = Tool({"check", w.Folder().string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("BAD   10,0,0.bin"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("4 save files, 1 bad"), std::string::npos) << bad.out;

    ToolRun dump = Tool({"dump", (w.Folder() / "10,0,0.bin").string()});
    EXPECT_EQ(dump.code, 1);
    EXPECT_NE(dump.err.find("does not decode"), std::string::npos) << dump.err;
}

TEST(SaveTool, UsageErrorsExitWithTwo) {
    test::TempDataFolder data;
    const std::vector<std::vector<std::string>> cases = {
        {}, {"dump"}, {"check"}, {"list", "x"}, {"dump", "a", "b"}, {"check", (data.path() / "missing").string()}};
    for (const auto& args : cases)
        EXPECT_EQ(Tool(args).code, 2) << args.size();
    EXPECT_EQ(Tool({"dump", (data.path() / "missing.bin").string()}).code, 1) << "a file that cannot be read is bad";
}

}  // namespace
}  // namespace ew
