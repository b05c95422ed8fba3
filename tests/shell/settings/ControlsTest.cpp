// The controls screen: the lines it shows for the game's bindings, how a new key moves between
// actions, and the screen itself waiting for a key, writing the bindings file and resetting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/fs/DataFolder.h"
#include "engine/fs/FileIO.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "shell/settings/ControlsScreen.h"
#include "shell/settings/ControlsTable.h"
#include "shell/ui/Texts.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using ew::InputBindings;
using ew::InputSource;

// The game's table as it ships (GameBindings), which this library cannot see.
InputBindings GameLikeBindings() {
    using S = InputSource;
    InputBindings b;
    // KeyPair takes the positive key first: d pushes the axis up and a pushes it down. Rebinding
    // and the key texts look at the first pair or key, so the order of sources matters.
    b.axes["Horizontal"] = {S::KeyPair("d", "a"), S::KeyPair("right", "left"), S::PadAxis("leftx")};
    b.axes["Vertical"] = {S::KeyPair("w", "s"), S::KeyPair("up", "down"), S::PadAxis("lefty")};
    // No mouse source is listed for the look axes; their lines read "Mouse" because of the Look
    // slot, not because of a binding.
    b.axes["Mouse X"] = {S::PadAxis("rightx")};
    b.axes["Mouse Y"] = {S::PadAxis("righty")};
    b.buttons["Jump"] = {S::Key("space"), S::PadButton("a")};
    b.buttons["Dig"] = {S::Mouse(0), S::PadAxis("righttrigger")};
    b.buttons["Fire"] = {S::Key("f"), S::PadButton("x")};
    b.toggles["Fly"] = {S::Key("v"), S::PadButton("y")};
    // Shares the left mouse button with Dig and has no key, which makes it the keyless button for
    // the rebinding cases.
    b.buttons["Fire1"] = {S::Mouse(0)};
    b.buttons["Fire3"] = {S::Key("left shift")};
    return b;
}

// The result refers into the caller's vector, so that vector must outlive it.
const ControlLine& LineOf(const std::vector<ControlLine>& lines, const std::string& action, ControlSlot slot) {
    for (const ControlLine& l : lines)
        if (l.action == action && l.slot == slot)
            return l;
    // Static, so the reference stays valid after a failed search; the test is marked failed but
    // goes on.
    static const ControlLine none;
    ADD_FAILURE() << "no line for " << action;
    return none;
}

TEST(ControlsTable, TheLinesComeInTheOrderAPlayerLearnsThemAndReadAsKeys) {
    InputBindings b = GameLikeBindings();
    b.buttons["Wave"] = {InputSource::Key("g")};  // an action the file holds beyond the game's
    // A movement axis gives two lines, one for each direction, and a look axis gives one. That
    // makes 4 + 2 lines, then seven buttons and toggles, with Wave last under its own name because
    // it has no caption.
    const std::vector<ControlLine> lines = ControlLines(b);
    std::vector<std::string> captions;
    for (const ControlLine& l : lines)
        captions.push_back(l.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"前进", "后退", "向左", "向右", "左右看", "上下看", "跳跃", "挖掘",
                                                  "喷火", "飞行（开/关）", "动作 1", "动作 3", "Wave"}));
    // Key names are translated when KeysText is called, so the language has to be set before the
    // texts are read.
    ew::texts::SetCurrent(ew::texts::Language::English);
    RegisterControlsTexts();
    EXPECT_EQ(KeysText(b, LineOf(lines, "Vertical", ControlSlot::AxisPositive)), "W / Up");
    EXPECT_EQ(KeysText(b, LineOf(lines, "Horizontal", ControlSlot::AxisNegative)), "A / Left");
    EXPECT_EQ(PadText(b, LineOf(lines, "Horizontal", ControlSlot::AxisNegative)), "Left stick");
    EXPECT_EQ(KeysText(b, LineOf(lines, "Jump", ControlSlot::Button)), "Space");
    EXPECT_EQ(KeysText(b, LineOf(lines, "Dig", ControlSlot::Button)), "Left mouse button");
    EXPECT_EQ(PadText(b, LineOf(lines, "Dig", ControlSlot::Button)), "RT");
    EXPECT_EQ(KeysText(b, LineOf(lines, "Fire3", ControlSlot::Button)), "Left Shift");
    EXPECT_EQ(KeysText(b, LineOf(lines, "Mouse X", ControlSlot::Look)), "Mouse");
    // An action with no controller source reads as a dash.
    EXPECT_EQ(PadText(b, LineOf(lines, "Fire1", ControlSlot::Button)), "—");
    // The language is shared by the whole process; going back to Chinese also leaves it as the
    // screen tests below expect it.
    ew::texts::SetCurrent(ew::texts::Language::Chinese);
    EXPECT_EQ(KeysText(b, LineOf(lines, "Jump", ControlSlot::Button)), "空格键");
}

// A key already in use moves: the action that had it takes the key given up, so the file never
// holds one key on two actions and no action is left without a way to press it.
TEST(ControlsTable, ANewKeyThatIsInUseChangesPlacesWithTheOldOne) {
    struct Case {
        const char* what;
        const char* action;
        ControlSlot slot;
        const char* key;
        // (action, slot, key it reads afterwards), "" for the first key of a button
        std::vector<std::tuple<const char*, ControlSlot, const char*>> after;
    };
    // In a swap the key given up goes to the former owner: Jump moves from space to f, so Fire
    // gets space. With "a" for the positive side of Horizontal, the pair d/a turns into a/d. Fire1
    // has no key to give up in the last case, so Fire3 keeps left shift and both hold it.
    const Case cases[] = {
        {"a free key",
         "Jump",
         ControlSlot::Button,
         "k",
         {{"Jump", ControlSlot::Button, "k"}, {"Fire", ControlSlot::Button, "f"}}},
        {"another button's key",
         "Jump",
         ControlSlot::Button,
         "f",
         {{"Jump", ControlSlot::Button, "f"}, {"Fire", ControlSlot::Button, "space"}}},
        {"a toggle's key",
         "Fire",
         ControlSlot::Button,
         "v",
         {{"Fire", ControlSlot::Button, "v"}, {"Fly", ControlSlot::Button, "f"}}},
        {"a movement key",
         "Jump",
         ControlSlot::Button,
         "w",
         {{"Jump", ControlSlot::Button, "w"}, {"Vertical", ControlSlot::AxisPositive, "space"}}},
        {"one direction of a pair",
         "Vertical",
         ControlSlot::AxisNegative,
         "x",
         {{"Vertical", ControlSlot::AxisNegative, "x"}, {"Vertical", ControlSlot::AxisPositive, "w"}}},
        {"the other half of its own pair",
         "Horizontal",
         ControlSlot::AxisPositive,
         "a",
         {{"Horizontal", ControlSlot::AxisPositive, "a"}, {"Horizontal", ControlSlot::AxisNegative, "d"}}},
        {"a button with no key yet takes one",
         "Fire1",
         ControlSlot::Button,
         "left shift",
         {{"Fire1", ControlSlot::Button, "left shift"}, {"Fire3", ControlSlot::Button, "left shift"}}},
    };
    for (const Case& c : cases) {
        InputBindings before = GameLikeBindings();
        // Rebind returns a new set of bindings. The caption of the line plays no part in finding
        // the action, so it is left empty.
        InputBindings after = Rebind(before, {c.action, c.slot, ""}, c.key);
        for (const auto& [action, slot, key] : c.after) {
            // ControlSlot::Button covers buttons and toggles alike, so Fly is looked up in the
            // toggles when the buttons do not have it. An action found in neither makes at()
            // throw.
            const std::vector<InputSource>& sources =
                slot == ControlSlot::Button
                    ? (after.buttons.count(action) ? after.buttons.at(action) : after.toggles.at(action))
                    : after.axes.at(action);
            std::string got;
            // Stops at the first key or pair, because that is the one a rebind changes; the arrow
            // keys in the second pair of an axis must not be read instead.
            for (const InputSource& s : sources) {
                if (slot == ControlSlot::Button && s.kind == InputSource::Kind::Key) {
                    got = s.name;
                    break;
                }
                if (s.kind == InputSource::Kind::KeyPair) {
                    got = slot == ControlSlot::AxisPositive ? s.name : s.negative;
                    break;
                }
            }
            EXPECT_EQ(got, key) << c.what << ": " << action;
        }
        // the controller and mouse stay where they were, and the file reads back
        EXPECT_EQ(after.buttons.at("Jump").back().name, "a") << c.what;
        // Parsing the written text again catches a key name that the file format could not hold.
        EXPECT_TRUE(InputBindings::Parse(after.ToText(), nullptr)) << c.what;
    }
}

TEST(ControlsTable, KeysTheGameKeepsOrTheFileCannotHoldChangeNothing) {
    const InputBindings b = GameLikeBindings();
    // The named keys belong to the game; a comma separates sources in the bindings file, and an
    // empty name is no key at all.
    for (const char* key : {"escape", "f1", "f2", "f3", "f4", "f11", ",", "/", ""}) {
        EXPECT_NE(CheckKey(key), KeyUse::Free) << key;
        // Comparing the whole text shows that no action moved, not just Jump.
        EXPECT_EQ(Rebind(b, {"Jump", ControlSlot::Button, ""}, key).ToText(), b.ToText()) << key;
    }
    EXPECT_EQ(CheckKey("f5"), KeyUse::Free);
    EXPECT_EQ(Rebind(b, {"Mouse X", ControlSlot::Look, ""}, "k").ToText(), b.ToText()) << "the look takes no key";
}

// Runs the screen against a real bindings file in a temporary folder of its own, so a test can
// check the bindings in force, the labels and the file after the same click or key.
class ControlsScreenTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ew-controls-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        ew::Input::Reset();
        ew::Input::Attach(engine);
        ew::DefaultBindings defaults{GameLikeBindings(), "Game bindings"};
        // The new folder has no bindings file, so loading writes the defaults and puts them in
        // force. The title passed with them is the one expected in the file after a reset.
        ASSERT_EQ(ew::LoadInputBindings(folder, defaults), ew::BindingsLoadResult::WroteDefaults);
        auto& s = engine.scene();
        events = s.CreateObject("EventSystem")->AddComponent<ew::ui::EventSystem>();
        canvas = ew::ui::CreateCanvas(s, "Canvas")->gameObject();
        // The canvas is inactive while the screen is built, so its components do not wake half
        // wired.
        canvas->SetActive(false);
        screen = BuildControlsScreen(s, canvas);
        canvas->SetActive(true);
        // Points the data folder at the temporary one, where FileText looks for what the screen
        // saves.
        ew::DataFolder::SetOverride(folder);
    }
    void TearDown() override {
        ew::Input::Reset();
        ew::DataFolder::SetOverride({});
        fs::remove_all(folder);
    }
    // The frame after opening lets the screen settle before a test reads a label or clicks a row.
    void Open() {
        screen.panel->SetActive(true);
        engine.Frame(0.016f);
    }
    // Reads the first source, so it relies on Jump having its key ahead of the pad button; a
    // rebind keeps that position.
    std::string JumpKey() { return ew::Input::bindings().buttons.at("Jump")[0].name; }
    // A missing object or text gives "(none)", which fails the comparison with a readable message
    // instead of dereferencing null.
    std::string Label(const char* object) {
        ew::GameObject* go = engine.scene().Find(object);
        auto* t = go ? go->GetComponentInChildren<ew::ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    std::string FileText() { return ew::TryReadWholeFile(folder / ew::kBindingsFileName).value_or(""); }
    ew::Engine engine;
    ew::ui::EventSystem* events = nullptr;
    ew::GameObject* canvas = nullptr;
    ControlsScreen screen;
    fs::path folder;
};

TEST_F(ControlsScreenTest, ClickAnActionAndPressAKey) {
    Open();
    EXPECT_EQ(screen.controller->lines().size(), ControlLines(GameLikeBindings()).size());
    EXPECT_EQ(Label("Jump Keys"), "空格键");
    ASSERT_TRUE(events->ClickObject("Jump Keys"));
    EXPECT_EQ(Label("Jump Keys"), "请按键……");
    // KeyDown returns true when the UI consumed the key, which is how it is kept from the game.
    EXPECT_TRUE(events->KeyDown("k")) << "the screen takes the key, the game does not see it";
    EXPECT_EQ(JumpKey(), "k");
    EXPECT_EQ(Label("Jump Keys"), "K");
    // The new key takes the place of the old one on the line, and the pad button stays after it.
    EXPECT_NE(FileText().find("button Jump = key:k, pad:a"), std::string::npos) << FileText();
    // -1 means that no line is waiting for a key.
    EXPECT_EQ(screen.controller->listeningLine(), -1);
    EXPECT_FALSE(events->KeyDown("j")) << "the next key is the game's again";
    EXPECT_EQ(JumpKey(), "k");
}

TEST_F(ControlsScreenTest, EscapeGivesUpAndAKeyTheGameKeepsIsRefused) {
    Open();
    ASSERT_TRUE(events->ClickObject("Jump Keys"));
    // A refused key is still consumed and leaves the line waiting, so the player can simply press
    // another.
    EXPECT_TRUE(events->KeyDown("f3"));
    EXPECT_EQ(screen.controller->status->text, "这个键留给游戏自己用，请换一个。");
    EXPECT_NE(screen.controller->listeningLine(), -1) << "still waiting";
    EXPECT_TRUE(events->KeyDown("escape"));
    EXPECT_EQ(screen.controller->listeningLine(), -1);
    EXPECT_EQ(JumpKey(), "space");
    EXPECT_TRUE(screen.panel->activeSelf()) << "that Escape only gave up the key";
    // clicking elsewhere gives up too
    ASSERT_TRUE(events->ClickObject("Jump Keys"));
    // One click does both: it ends the wait and closes the panel.
    ASSERT_TRUE(events->ClickObject("Controls Back"));
    EXPECT_EQ(screen.controller->listeningLine(), -1);
    EXPECT_FALSE(screen.panel->activeSelf());
}

TEST_F(ControlsScreenTest, ResetPutsTheGamesDefaultsBackInForceAndInTheFile) {
    Open();
    ASSERT_TRUE(events->ClickObject("Jump Keys"));
    events->KeyDown("f");  // Fire gives up f and takes space
    ASSERT_EQ(ew::Input::bindings().buttons.at("Fire")[0].name, "space");
    ASSERT_TRUE(events->ClickObject("Reset Controls"));
    EXPECT_EQ(JumpKey(), "space");
    EXPECT_EQ(ew::Input::bindings().buttons.at("Fire")[0].name, "f");
    // The whole file is compared, title included, so leftovers of the swap would show.
    EXPECT_EQ(FileText(), GameLikeBindings().ToText("Game bindings"));
    engine.Frame(0.016f);
    EXPECT_EQ(Label("Jump Keys"), "空格键") << "the list shows the defaults";
}

}  // namespace
}  // namespace shell
