// A rebinding written back to the bindings file: in force at once, read back the same at the
// next start under the game's heading, and a file the player broke by hand is kept beside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/fs/FileIO.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

class BindingsSave : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ew-bindings-save-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        Input::Reset();
        defaults.title = "Game bindings";
        defaults.bindings.buttons["Action"] = {InputSource::Key("space"), InputSource::PadButton("a")};
        defaults.bindings.axes["Forward"] = {InputSource::KeyPair("w", "s")};
    }
    void TearDown() override {
        Input::Reset();
        fs::remove_all(folder);
    }
    Engine engine;
    DefaultBindings defaults;
    fs::path folder;
};

TEST_F(BindingsSave, ARebindingIsInForceAtOnceAndTheNextStartReadsIt) {
    ASSERT_EQ(LoadInputBindings(folder, defaults), BindingsLoadResult::WroteDefaults);
    EXPECT_EQ(LoadedDefaultBindings().bindings.ToText(), defaults.bindings.ToText());
    InputBindings changed = Input::bindings();
    changed.buttons["Action"][0].name = "k";
    ASSERT_TRUE(SaveInputBindings(folder, changed));
    EXPECT_EQ(Input::bindings().buttons.at("Action")[0].name, "k");

    std::optional<std::string> text = TryReadWholeFile(folder / kBindingsFileName);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("# Game bindings", 0), 0u) << "the game's heading stays: " << *text;
    Input::Reset();
    ASSERT_EQ(LoadInputBindings(folder, defaults), BindingsLoadResult::Loaded);
    EXPECT_EQ(Input::bindings().ToText(), changed.ToText());
    // the defaults to reset to are still the game's, not the file's
    EXPECT_EQ(LoadedDefaultBindings().bindings.buttons.at("Action")[0].name, "space");
}

TEST_F(BindingsSave, AFileThatDoesNotParseIsKeptBesideBeforeTheNewOneIsWritten) {
    std::ofstream(folder / kBindingsFileName) << "button Action = key:space\nthis line is wrong\n";
    ASSERT_EQ(LoadInputBindings(folder, defaults), BindingsLoadResult::BadFile);
    ASSERT_TRUE(SaveInputBindings(folder, Input::bindings()));
    std::optional<std::string> kept = TryReadWholeFile(folder / (std::string(kBindingsFileName) + ".bad"));
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("this line is wrong"), std::string::npos);
    EXPECT_EQ(LoadInputBindings(folder, defaults), BindingsLoadResult::Loaded);
}

TEST_F(BindingsSave, AFolderThatCannotBeWrittenSaysWhyAndKeepsTheBindingsForTheRun) {
    InputBindings changed = defaults.bindings;
    changed.buttons["Action"][0].name = "j";
    std::string error;
    EXPECT_FALSE(SaveInputBindings(folder / "missing" / "deeper", changed, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Input::bindings().buttons.at("Action")[0].name, "j");
}

}  // namespace
}  // namespace ew
