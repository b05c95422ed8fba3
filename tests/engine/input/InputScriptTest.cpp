// Scripts that cannot pass by accident: quoted names, and steps that cannot happen (a button the
// game does not read, a host message to nobody, a game action that fails) ending the script at
// their line.
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

// The names "the game" reads; the sources do not matter to a script.
InputBindings GameNames() {
    InputBindings b;
    // The three kinds are kept apart when a script names an input: Fly below is a toggle, so
    // "press Fly" is refused although the name exists.
    b.buttons["Jump"] = {InputSource{InputSource::Kind::Key, "space", "", 0}};
    b.buttons["Dig"] = {InputSource{InputSource::Kind::MouseButton, "", "", 0}};
    b.axes["Vertical"] = {InputSource{InputSource::Kind::KeyPair, "w", "s", 0}};
    // The space in this name means a script has to quote it, as in axis "Mouse X" 0.5.
    b.axes["Mouse X"] = {InputSource{InputSource::Kind::PadAxis, "rightx", "", 0}};
    b.toggles["Fly"] = {InputSource{InputSource::Kind::Key, "v", "", 0}};
    return b;
}

// Receives host messages as a scene object of the game would.
class Receiver : public Component {
public:
    std::vector<std::string> got;
    void Awake() override {
        // The handler captures this and writes to got, so it is good only while the component
        // lives.
        HostBridge::RegisterMethod(this, "Video_CallBack", [this](const std::string& arg) { got.push_back(arg); });
    }
};

// An engine playing a script, with two game actions: "note" records, "tap" fails off "There".
struct ScriptedEngine {
    Engine engine;
    ScriptedInputPlayer* player = nullptr;
    std::vector<std::string> notes;

    // The actions capture this, so a ScriptedEngine must stay where it was built: a copy's actions
    // would still write to the notes of the first.
    ScriptedEngine() {
        Input::Attach(engine);
        HostBridge::Attach(engine);
        player = engine.scene().CreateObject("Script")->AddComponent<ScriptedInputPlayer>();
        InputScript* s = &player->script;
        // With names set, a step naming an input outside the table fails. The scripts in
        // InputTest.cpp set none, and there "press Dig" plays though no binding has Dig.
        s->SetInputNames(GameNames());
        // The two numbers bound the argument count, which Parse checks, so the function can read
        // a[0] without a test of its own.
        s->AddAction("note", {1, 1, [this](const std::vector<std::string>& a) { notes.push_back(a[0]); }});
        s->AddAction("tap", {1, 1, [s](const std::vector<std::string>& a) {
                                 if (a[0] != "There") s->Fail("tap " + a[0] + ": nothing there");
                             }});
    }
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(0.1f);
    }
};

class ScriptRun : public testing::Test {
protected:
    // Input and HostBridge are reached through static calls and outlive any one engine, so both
    // are cleared before and after each test.
    void SetUp() override {
        Input::Reset();
        HostBridge::ClearForTests();
    }
    void TearDown() override {
        HostBridge::ClearForTests();
        Input::Reset();
    }
};

TEST(InputScriptWords, QuotedNamesKeepTheirSpacesAndStrayQuotesAreMistakes) {
    InputScript s;
    // The function is left empty because this script is only parsed, never played. The action
    // still has to be known by name, or Parse would refuse the lines that use it.
    s.AddAction("click", {1, 1, {}});
    std::string error;
    ASSERT_TRUE(s.Parse("0 click \"Main Menu\"\n"
                        "1 axis \"Mouse X\" 0.5  # look right\n"
                        "2\tclick \"a # b\"# not a comment inside quotes\n"
                        "3 click Advert#no space before the comment\n",
                        &error))
        << error;
    // An ASSERT, because the checks below index into the list.
    ASSERT_EQ(s.commands().size(), 4u);
    EXPECT_EQ(s.commands()[0].args, std::vector<std::string>{"Main Menu"});
    // args leaves out the time and the action name, and numbers stay text: "0.5", not 0.5.
    EXPECT_EQ(s.commands()[1].args, (std::vector<std::string>{"Mouse X", "0.5"}));
    EXPECT_EQ(s.commands()[2].args, std::vector<std::string>{"a # b"});
    EXPECT_EQ(s.commands()[3].args, std::vector<std::string>{"Advert"});

    struct Case {
        const char* text;
        const char* why;
    };
    // In the last case the missing quotes turn one name into two words, so it is the argument
    // count that catches the mistake.
    const Case bad[] = {
        {"0 click Advert\n1 click \"Main Menu\n", "line 2: a quoted name is not closed"},
        {"0 click \"Main Menu\"x\n", "line 1: a quoted name must be followed by a space"},
        {"0 click Main\" Menu\"\n", "line 1: a quote must start a word"},
        {"0 click Main Menu\n", "line 1: 'click' takes 1 argument(s), got 2"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(s.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(ScriptRun, AStepThatCannotHappenEndsTheScriptAtItsLineAndAsksToQuit) {
    struct Case {
        const char* step;
        const char* why;
    };
    // Each step parses but cannot be carried out. The host case misspells the ADManager object
    // made in the loop, and the input cases expect the names that do exist to be listed in sorted
    // order.
    const Case cases[] = {
        {"hold Jmup", "hold Jmup: the game has no button of that name (buttons: Dig, Jump)"},
        {"release Dgi", "release Dgi: the game has no button of that name"},
        {"press Fly", "press Fly: a toggle, switched with toggle Fly on|off"},
        {"axis Sideways 1", "axis Sideways: the game has no axis of that name (axes: Mouse X, Vertical)"},
        {"toggle Jump on", "toggle Jump: the game has no toggle of that name (toggles: Fly)"},
        {"host ADManagr Video_CallBack Fly", "host ADManagr Video_CallBack: no active object of that name"},
        {"tap Nowhere", "tap Nowhere: nothing there"},
    };
    // Every case logs a failure on purpose. Muting affects the console only; LogCapture still sees
    // the lines.
    Log::SetConsoleMuted(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh capture for each case, so a match cannot come from the case before.
        LogCapture log;
        ScriptedEngine run;
        run.engine.scene().CreateObject("ADManager")->AddComponent<Receiver>();
        std::string error;
        ASSERT_TRUE(run.player->script.Parse(std::string("0.1 note before\n# the step\n0.2 ") + c.step +
                                                 "\n0.2 note after\n",
                                             &error))
            << error;
        // Four frames of 0.1 s reach 0.4 s, past both steps at 0.2, so a missing "after" is not
        // for want of time.
        run.Play(4);
        EXPECT_TRUE(run.player->script.failed());
        EXPECT_NE(run.player->script.failure().find(std::string("line 3: ") + c.why), std::string::npos)
            << run.player->script.failure();
        EXPECT_EQ(run.notes, std::vector<std::string>{"before"}) << "nothing after the failed step plays";
        EXPECT_TRUE(run.engine.quitRequested());
        // finished() is true after a failure too; only failed() tells the two endings apart.
        EXPECT_TRUE(run.player->script.finished());
        EXPECT_TRUE(log.Contains("script: line 3: ")) << "the failure is logged for the console";
    }
    Log::SetConsoleMuted(false);
}

TEST_F(ScriptRun, NamesTheGameReadsAndObjectsThatAreThereRunToTheEnd) {
    ScriptedEngine run;
    auto* receiver = run.engine.scene().CreateObject("Block Menu")->AddComponent<Receiver>();
    std::string error;
    ASSERT_TRUE(run.player->script.Parse("0.1 hold Jump\n"
                                         "0.1 axis \"Mouse X\" 0.5\n"
                                         "0.1 toggle Fly on\n"
                                         "0.1 host \"Block Menu\" Video_CallBack Fly\n"
                                         "0.2 tap There\n"
                                         "0.2 note done\n",
                                         &error))
        << error;
    // The steps at 0.1 need a later frame before their input shows, and the third frame leaves
    // room for that.
    run.Play(3);
    EXPECT_FALSE(run.player->script.failed()) << run.player->script.failure();
    EXPECT_TRUE(run.player->script.finished());
    // Reaching the end does not ask to quit; here only a failed step does.
    EXPECT_FALSE(run.engine.quitRequested());
    EXPECT_EQ(run.notes, std::vector<std::string>{"done"});
    EXPECT_EQ(receiver->got, std::vector<std::string>{"Fly"});
    // Nothing releases what a script holds or sets when it ends: the button, the toggle and the
    // axis keep their last values.
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetToggle("Fly"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
}

}  // namespace
}  // namespace ew
