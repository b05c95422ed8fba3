// The game's default bindings: the file a first run writes, and the defaults the README shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/fs/FileIO.h"
#include "engine/input/Input.h"
#include "player/GameBindings.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// What every first run has written so far: players' files and the README rely on it.
constexpr const char* kFirstRunFile =
    "# Emberwild input bindings: button|axis|toggle NAME = kind:name, ...\n"
    "# kinds: key:NAME, keys:POSITIVE/NEGATIVE (axes), mouse:0|1|2, pad:NAME (SDL controller names)\n"
    "# a toggle switches on at one press and off at the next\n"
    "axis Horizontal = keys:d/a, keys:right/left, pad:leftx\n"
    "axis Mouse X = pad:rightx\n"
    "axis Mouse Y = pad:righty\n"
    "axis Vertical = keys:w/s, keys:up/down, pad:lefty\n"
    "button Back = key:escape, pad:start\n"
    "button Dig = mouse:0, pad:righttrigger\n"
    "button Dismount = key:x, pad:b\n"
    "button Fire = key:f, pad:x\n"
    "button Fire1 = mouse:0\n"
    "button Fire2 = mouse:1\n"
    "button Fire3 = key:left shift\n"
    "button Inventory = key:e, pad:back\n"
    "button Jump = key:space, pad:a\n"
    "button Place = mouse:1, pad:lefttrigger\n"
    "toggle Fly = key:v, pad:y\n";

// Bindings are static in Input, so they are reset on both sides of a test: before it, so nothing
// is inherited, and after it, so the table loaded from the temporary folder does not stay in use.
class GameBindingsFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ew-game-bindings-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the X characters in place, so it needs the
        // string's own writable buffer, and pattern holds the real path afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(GameBindingsFile, AFirstRunWritesTheGamesTableAndUsesIt) {
    // The folder is empty, so loading has to take the path that writes the defaults. The checks
    // below then cover the file's exact bytes, the table now in use, and the file parsed again.
    ASSERT_EQ(LoadInputBindings(folder, GameDefaultBindings()), BindingsLoadResult::WroteDefaults);
    EXPECT_EQ(ReadWholeFile(folder / kBindingsFileName), kFirstRunFile);
    EXPECT_EQ(Input::bindings().ToText(), GameBindings().ToText());
    std::string error;
    auto again = InputBindings::Parse(kFirstRunFile, &error);
    // Stops here on a parse failure, since the next check dereferences the result.
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->ToText(), GameBindings().ToText()) << "the written file reads back as the same table";
}

TEST_F(GameBindingsFile, TheReadmeShowsTheDefaultsAsWritten) {
    ASSERT_EQ(LoadInputBindings(folder, GameDefaultBindings()), BindingsLoadResult::WroteDefaults);
    const std::string written = ReadWholeFile(folder / kBindingsFileName);
    // The README is looked up one level above the tests' source folder, so the test does not
    // depend on the working directory.
    std::istringstream readme(ReadWholeFile(fs::path(EW_TEST_SOURCE_DIR) / ".." / "README.md"));
    int shown = 0;
    for (std::string line; std::getline(readme, line);) {
        for (const char* kind : {"axis ", "button ", "toggle "}) {
            // Matches only at the very start of a line, so prose that mentions an axis or a button
            // further in is passed over.
            if (line.rfind(kind, 0) != 0)
                continue;
            ++shown;
            // The added line break forces a match up to the end of the written line: "button Fire
            // = key:f" alone would fail, because the file goes on with ", pad:x". The check runs
            // one way, so the README may show fewer bindings than the file has.
            EXPECT_NE(written.find(line + "\n"), std::string::npos) << "the README shows: " << line;
        }
    }
    // Without this, a README with no binding lines would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(shown, 0) << "the README's bindings block was not found";
}

}  // namespace
}  // namespace ew
