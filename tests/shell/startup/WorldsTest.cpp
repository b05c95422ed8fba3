// The worlds of the data folder as the start screen lists and changes them: the default first,
// new and renamed worlds with their player's place, deletes that only ever move a world to the
// trash, and the panel asking before a delete.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "shell/messagebox/MessageBoxScreen.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/startup/WorldChoice.h"
#include "shell/startup/WorldFolders.h"
#include "shell/startup/WorldsPanel.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Gives each test a data folder of its own under the system's temporary directory, removed again
// in TearDown.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ew-worlds-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern holds the path of the new
        // folder only after this call.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        data = pattern;
    }
    void TearDown() override { fs::remove_all(data); }
    // The folders come first because an ofstream does not create them. The chunk file lets a test
    // see that a move took the contents along, not just the folder name.
    void MakeWorld(const std::string& name) {
        fs::create_directories(folders().saves() / name);
        std::ofstream(folders().saves() / name / "0,0,0.bin") << "chunk of " << name;
    }
    // Returns a new object on each call, so what a test reads after a change comes from the disk
    // or the preferences rather than from an object it kept.
    WorldFolders folders() const { return WorldFolders(data); }
    // Being a member, it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test.
    ew::ScopedPreferenceStore prefs;
    fs::path data;
};

using Worlds = DataFolderTest;

TEST_F(Worlds, TheDefaultComesFirstThenTheOthersByNameAndOnlyLoadableOnes) {
    EXPECT_EQ(folders().List(), std::vector<std::string>{"world2"}) << "nothing saved yet";
    // Made out of order on purpose. The expected list puts the default first and the rest in byte
    // order, where capitals precede small letters: Castle, abc-1, zoo.
    for (const char* name : {"zoo", "Castle", "world2", "abc-1"})
        MakeWorld(name);
    fs::create_directories(folders().saves() / "has space");  // not a name the game can load
    fs::create_directories(folders().saves() / ".hidden");
    // The name itself would be allowed, so only its not being a folder keeps it off the list.
    std::ofstream(folders().saves() / "file_not_folder") << "x";
    EXPECT_EQ(folders().List(), (std::vector<std::string>{"world2", "Castle", "abc-1", "zoo"}));
}

TEST_F(Worlds, NamesAreCheckedBeforeAnyFolderIsMade) {
    MakeWorld("castle");
    const std::pair<std::string, WorldProblem> cases[] = {
        {"", WorldProblem::Empty},
        {std::string(65, 'a'), WorldProblem::TooLong},
        {"../up", WorldProblem::BadCharacters},
        {"my world", WorldProblem::BadCharacters},
        {"城堡", WorldProblem::BadCharacters},
        {"castle", WorldProblem::Exists},
        {"world2", WorldProblem::Exists},  // the default is there even before it is saved
        {"new_one-2", WorldProblem::None},
    };
    for (const auto& [name, problem] : cases)
        EXPECT_EQ(folders().CheckNewName(name), problem) << name;
    // Create makes the same check itself, so a caller that skips CheckNewName still cannot make a
    // folder outside the saves with "../".
    EXPECT_EQ(folders().Create("../up"), WorldProblem::BadCharacters);
    EXPECT_FALSE(fs::exists(data / "up"));
    EXPECT_EQ(folders().Create("new_one-2"), WorldProblem::None);
    EXPECT_TRUE(fs::is_directory(folders().saves() / "new_one-2"));
}

TEST_F(Worlds, RenamingMovesTheFolderAndThePlayersPlace) {
    MakeWorld("castle");
    Serialization::SavePlayerPos(ew::Vector3(5, 60, -7), "castle");
    Serialization::SavePlayerPos(ew::Vector3(1, 2, 3), "keep");  // an old place under the new name
    // This succeeds although "keep" has a saved place, because no world folder has that name. The
    // place that moves along replaces the old one: (5, 60, -7) instead of (1, 2, 3).
    EXPECT_EQ(folders().Rename("castle", "keep"), WorldProblem::None);
    EXPECT_FALSE(fs::exists(folders().saves() / "castle"));
    EXPECT_TRUE(fs::exists(folders().saves() / "keep" / "0,0,0.bin"));
    EXPECT_EQ(Serialization::GetPlayerPos("keep"), ew::Vector3(5, 60, -7));
    // Asks for the key itself, since GetPlayerPos answers with a default place when nothing is
    // saved and would not show a leftover.
    EXPECT_FALSE(ew::CurrentPreferenceStore().HasKey(Serialization::PlayerPosKey("castle", 'x')));
    EXPECT_EQ(folders().Rename("keep", "world2"), WorldProblem::Exists);

    // the default, never saved, is renamed into a folder of its own at once
    EXPECT_EQ(folders().Rename("world2", "first"), WorldProblem::None);
    // The default is listed again after its rename, because it counts as present even without a
    // folder.
    EXPECT_EQ(folders().List(), (std::vector<std::string>{"world2", "first", "keep"}));
}

TEST_F(Worlds, DeletingMovesTheWorldToTheTrashAndForgetsThePlayersPlace) {
    MakeWorld("castle");
    Serialization::SavePlayerPos(ew::Vector3(5, 60, -7), "castle");
    fs::path moved;
    EXPECT_EQ(folders().Trash("castle", &moved), WorldProblem::None);
    EXPECT_FALSE(fs::exists(folders().saves() / "castle"));
    EXPECT_EQ(moved.parent_path(), data / "trash");
    // rfind with position 0 can match only at the start, so this is a prefix test: the trash name
    // is the world's name, a dash and something more.
    EXPECT_EQ(moved.filename().string().rfind("castle-", 0), 0u) << moved;
    EXPECT_TRUE(fs::exists(moved / "0,0,0.bin")) << "nothing is erased";
    EXPECT_EQ(Serialization::GetPlayerPos("castle"), ew::Vector3(0, 100, 10)) << "a new castle starts afresh";

    // the same name again the same second does not overwrite the first in the trash
    MakeWorld("castle");
    fs::path second;
    EXPECT_EQ(folders().Trash("castle", &second), WorldProblem::None);
    EXPECT_NE(second, moved);
    EXPECT_TRUE(fs::exists(moved) && fs::exists(second));
    EXPECT_EQ(folders().Trash("../castle"), WorldProblem::BadCharacters);
}

// Adds a running engine with the worlds panel and a message box to the data folder, which starts
// with two worlds besides the default.
class Panel : public DataFolderTest {
protected:
    void SetUp() override {
        // Must come first: MakeWorld and the panel's dataFolder both need the temporary path it
        // sets.
        DataFolderTest::SetUp();
        auto& s = engine.scene();
        events = s.CreateObject("EventSystem")->AddComponent<ew::ui::EventSystem>();
        canvas = ew::ui::CreateCanvas(s, "Canvas")->gameObject();
        // Kept inactive while the panel is built, so that nothing on it wakes before dataFolder
        // points at the temporary folder and the worlds are there to be listed.
        canvas->SetActive(false);
        MakeWorld("castle");
        MakeWorld("meadow");
        panel = BuildWorldsPanel(s, canvas);
        panel->dataFolder = data;
        box = ew::BuildMessageBox(s, canvas);
        canvas->SetActive(true);
        engine.Frame(0.016f);
    }
    // Relies on names() and row(i) sharing one order. A name that is not listed also gives false,
    // so a false answer alone does not prove that the row exists.
    bool RowOn(const std::string& name) {
        for (std::size_t i = 0; i < panel->names().size(); ++i)
            if (panel->names()[i] == name)
                return panel->row(i)->isOn();
        return false;
    }
    // Destroyed before the preference store in the base class, but only after TearDown has removed
    // the data folder.
    ew::Engine engine;
    ew::ui::EventSystem* events = nullptr;
    ew::GameObject* canvas = nullptr;
    WorldsPanel* panel = nullptr;
    MoxMessageBox* box = nullptr;
};

TEST_F(Panel, AClickChoosesTheWorldPlayLoads) {
    EXPECT_EQ(panel->names(), (std::vector<std::string>{"world2", "castle", "meadow"}));
    EXPECT_TRUE(RowOn("world2"));
    std::string told;
    ChosenWorld().onChange = [&](const std::string& name) { told = name; };
    // No frame runs between the click and the checks, so the choice, the callback and the rows
    // must all change within the click.
    ASSERT_TRUE(events->ClickObject("World meadow"));
    EXPECT_EQ(ChosenWorld().name, "meadow");
    EXPECT_EQ(told, "meadow") << "the game scene waiting in the background hears of it";
    EXPECT_TRUE(RowOn("meadow"));
    EXPECT_FALSE(RowOn("world2"));
}

TEST_F(Panel, ANewWorldIsMadeAndChosenAndABadNameSaysWhy) {
    ASSERT_TRUE(events->ClickObject("New World"));
    ASSERT_TRUE(panel->nameDialog->activeSelf());
    panel->nameField->SetText("castle");
    EXPECT_EQ(panel->nameProblem->text, "已经有同名的世界了。") << "said while typing";
    // A refused name returns false and leaves the dialog open, so that the player can correct it.
    EXPECT_FALSE(panel->ConfirmName());
    EXPECT_TRUE(panel->nameDialog->activeSelf());
    panel->nameField->SetText("island");
    EXPECT_EQ(panel->nameProblem->text, "");
    ASSERT_TRUE(events->ClickObject("Confirm World Name"));
    EXPECT_FALSE(panel->nameDialog->activeSelf());
    EXPECT_TRUE(fs::is_directory(folders().saves() / "island"));
    EXPECT_EQ(ChosenWorld().name, "island");
    // The new world takes its place by name, between castle and meadow, rather than at the end.
    EXPECT_EQ(panel->names(), (std::vector<std::string>{"world2", "castle", "island", "meadow"}));

    // and renamed: the chosen world keeps being the chosen one under its new name
    ASSERT_TRUE(events->ClickObject("Rename World"));
    // The same dialog serves both actions; for a rename it opens with the current name filled in.
    EXPECT_EQ(panel->nameField->text(), "island");
    EXPECT_EQ(panel->nameConfirm->text, "重命名") << "the dialog's button says what it does";
    panel->nameField->SetText("isle");
    ASSERT_TRUE(panel->ConfirmName());
    EXPECT_EQ(ChosenWorld().name, "isle");
    EXPECT_TRUE(fs::is_directory(folders().saves() / "isle"));
    EXPECT_FALSE(fs::exists(folders().saves() / "island"));
}

TEST_F(Panel, DeleteAsksFirstAndOnlyYesMovesTheWorldToTheTrash) {
    ASSERT_TRUE(events->ClickObject("World castle"));
    ASSERT_TRUE(events->ClickObject("Delete World"));
    engine.Frame(0.016f);
    ASSERT_TRUE(MoxMessageBox::IsShowingDialog());
    EXPECT_NE(box->MainTextLabel->text.find("castle"), std::string::npos) << box->MainTextLabel->text;
    // "No" must leave both the folder and the choice as they were, so the second round starts from
    // the same state.
    box->ButtonNo_OnClick();
    EXPECT_TRUE(fs::exists(folders().saves() / "castle"));
    EXPECT_EQ(ChosenWorld().name, "castle");

    ASSERT_TRUE(events->ClickObject("Delete World"));
    engine.Frame(0.016f);
    box->ButtonYes_OnClick();
    EXPECT_FALSE(fs::exists(folders().saves() / "castle"));
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries in the trash: just the one world.
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "trash"), fs::directory_iterator()), 1);
    EXPECT_EQ(ChosenWorld().name, "world2") << "the deleted world is no longer the one Play loads";
    EXPECT_EQ(panel->names(), (std::vector<std::string>{"world2", "meadow"}));
}

TEST_F(Panel, WithoutAMessageBoxToAskNothingIsDeleted) {
    ASSERT_TRUE(events->ClickObject("World castle"));
    // Taking that instant "yes" at its word would delete a world without anyone having been asked,
    // so AskDelete has to tell this case apart.
    box->PanelParent = nullptr;  // a box that cannot show answers "yes" at once
    panel->AskDelete();
    // Gives a delete that was merely put off to the next frame the chance to show itself before
    // the check.
    engine.Frame(0.016f);
    EXPECT_TRUE(fs::exists(folders().saves() / "castle"));
}

}  // namespace
}  // namespace shell
