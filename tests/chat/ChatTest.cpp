// The companion's answers (the cascade row by row, the order between overlapping keywords, the
// gesture fallbacks), the word filter and the clean-up of typed text, and the chat screen on a
// real engine: the delayed reply, happiness a line, renaming, and a chat that keeps its companion.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "chat/Chat.h"
#include "chat/Replies.h"
#include "chat/WordFilter.h"
#include "creatures/MoxAIController.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "player/MoxFirstPersonController.h"
#include "shell/effects/Effects.h"

namespace ew {
namespace {

using chat::KeywordReply;

// Compares the characters, not the addresses, so a reply matches wherever its text is stored.
bool Contains(std::span<const std::string_view> table, std::string_view s) {
    return std::find(table.begin(), table.end(), s) != table.end();
}

// The row number tells which rule answered, so a line with several keywords shows which one wins.
// "i love my friend" holds both "love" (row 4) and "friend" (row 18) and must give 4; "hi there,
// how are you?" gives 9, not 16.
TEST(KeywordCascade, EveryRowAnswersAndEarlierRowsWin) {
    struct Case {
        const char* line;
        int row;
    };
    const Case cases[] = {
        {"wubba lubba", 1},
        {"oh THE SKY IS BURNING TONIGHT", 2},
        {"you are sexy", 3},
        {"fuk this", 3},
        {"I LOVE you", 4},
        {"quarle rocks", 5},
        {"hesper says", 6},
        {"what is brindlewick?", 7},
        {"friendship?", 8},
        {"Hello?", 9},
        {"hi there, how are you?", 9},
        {"let's gallop", 10},
        {"can i pet you", 11},
        {"i will slap", 12},
        {"discord", 13},
        {"my lovely dragon", 4},  // "love" comes first
        {"nay", 15},
        {"how are you?", 16},
        {"tell a joke", 17},
        {"i love my friend", 4},
        {"my friend", 18},
        {"i dislike it", 19},
        {"so worried", 20},
        {"want a carrot", 21},
        {"dressage", 22},
        {"explore the cave", 23},
        {"so bored", 24},
        {"craft a house", 25},
        {"damn it", 26},
        {"you bastard", 26},
    };
    for (const Case& c : cases) {
        // KeywordReply is given lower-case text here; the lines in capitals match only because of
        // this conversion.
        auto match = KeywordReply(chat::ToLowerAscii(c.line));
        ASSERT_TRUE(match) << c.line;
        EXPECT_EQ(match->row, c.row) << c.line;
    }
}

// Some rows also need a question mark: "friendship?" gives row 8, while the same word without the
// mark falls through to "friend" in row 18. A line that no row takes gives an empty result, which
// PickReply turns into a random fallback.
TEST(KeywordCascade, QuestionRowsNeedTheMarkAndUnmatchedLinesFallThrough) {
    EXPECT_FALSE(KeywordReply("brindlewick"));
    EXPECT_EQ(KeywordReply("friendship is nice")->row, 18);  // no "?": "friend" hears it
    EXPECT_FALSE(KeywordReply("ok"));
    EXPECT_FALSE(KeywordReply("ok?"));
    EXPECT_FALSE(KeywordReply("你好"));
    EXPECT_FALSE(KeywordReply("hi"));  // "hi " needs its space
}

// "ok?" matches no keyword, so the question mark sends it to the yes and no tables, with yes drawn
// about 70% of the time. Plain "ok" draws from the general table. A keyword still comes before
// both, as "HELLO?" shows, and PickReply does the lower-casing itself.
TEST(PickReply, FallbacksDrawFromTheirTablesWithTheSeededGenerator) {
    Random::InitState(11);
    int positive = 0, negative = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        std::string_view r = chat::PickReply("ok?");
        if (Contains(chat::PonyReplies::PositiveReplies(), r)) ++positive;
        else if (Contains(chat::PonyReplies::NegativeReplies(), r)) ++negative;
        else ADD_FAILURE() << r;
    }
    // With 2000 draws the standard deviation of the share is about 0.01, so 0.04 allows roughly
    // four of them: between 1320 and 1480 positive replies.
    EXPECT_NEAR(positive / double(n), 0.7, 0.04);
    EXPECT_EQ(positive + negative, n);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(Contains(chat::PonyReplies::RandomReplies(), chat::PickReply("ok")));
    EXPECT_EQ(chat::PickReply("HELLO?"), "*Roars in greeting*");
    // the same seed gives the same answers
    Random::InitState(5);
    // The two draws must come in the same order as in the checks below, because each one advances
    // the shared generator. Declarators in one statement are initialised from left to right, so
    // "ok?" draws first.
    std::string a(chat::PickReply("ok?")), b(chat::PickReply("ok"));
    Random::InitState(5);
    EXPECT_EQ(chat::PickReply("ok?"), a);
    EXPECT_EQ(chat::PickReply("ok"), b);
    // Pins the table sizes; adding or dropping a reply means changing the number here as well.
    EXPECT_EQ(chat::PonyReplies::PositiveReplies().size(), 14u);
    EXPECT_EQ(chat::PonyReplies::NegativeReplies().size(), 17u);
    EXPECT_EQ(chat::PonyReplies::RandomReplies().size(), 14u);
}

// Matching is by substring, and an empty string is a substring of every name, so one blank entry
// would refuse them all. A carriage return left on an entry would do the reverse: "worse\r" would
// never match "worse".
TEST(WordFilter, EmptyLinesAndCarriageReturnsAreNotEntries) {
    struct Case {
        const char* list;
        const char* name;
        bool clean;
    };
    const Case cases[] = {
        {"bad\nworse", "Ember", true},
        {"bad\nworse", "BADger", false},  // the name is lower-cased, the match is a substring
        {"bad\n\nworse\n", "Ember", true},
        {"bad\r\nworse\r\n", "Ember", true},
        {"bad\r\nworse\r\n", "WORSE", false},
        {"\n", "Ember", true},
        {"", "Ember", true},
    };
    for (const Case& c : cases) EXPECT_EQ(chat::WordFilter(c.list).IsClean(c.name), c.clean) << c.list << " / " << c.name;
    // Split at the newlines this gives "a\r", "\r", "b" and an empty tail; without the carriage
    // returns and the blanks, "a" and "b" remain.
    EXPECT_EQ(chat::WordFilter("a\r\n\r\nb\n").entries(), (std::vector<std::string>{"a", "b"}));
    const chat::WordFilter builtIn(chat::WordFilter::BuiltInList());
    EXPECT_FALSE(builtIn.IsClean("Shithead"));
    EXPECT_TRUE(builtIn.IsClean("Cinder"));
}

// The cap counts characters, not bytes: two of the four three-byte characters are kept whole, six
// bytes in all.
TEST(CleanInput, KeepsValidTextOnlyAndCapsTheLength) {
    EXPECT_EQ(chat::CleanInput("龙 Ember", 50), "龙 Ember");
    // 0xff is never valid in UTF-8, and 0xc3 needs a continuation byte but is followed by "(".
    // Both are dropped while the "(" survives, and the newline and tab go as control characters.
    EXPECT_EQ(chat::CleanInput("a\xff\xc3(b\n\tc", 50), "a(bc");
    EXPECT_EQ(chat::CleanInput("龙龙龙龙", 2), "龙龙");
    std::string huge(100000, 'x');
    huge += "\xe9\xbe";  // a cut-off character at the end
    const std::string cleaned = chat::CleanInput(huge, chat::kMaxLineChars);
    EXPECT_EQ(cleaned.size(), chat::kMaxLineChars);
    std::string binary;
    // 37 is odd, so its multiples run through all 256 byte values before repeating; 4096 steps
    // cover each value 16 times, in the same order on every run.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37);
    EXPECT_TRUE(utf8::IsValid(chat::CleanInput(binary, 10000)));
}

// A chat screen with its panels, fields and the first-person controller, and two companions.
struct ChatFixture {
    // Owns the scene that the raw pointers below point into, so none of them may be used after the
    // fixture is gone.
    Engine engine;
    Chat* chat;
    GameObject* screen;
    GameObject* holder;
    GameObject* controls;
    GameObject* inventory;  // hidden before the chat opens
    ui::RawImage* portrait;
    ui::Text* name;
    ui::InputField* line;
    ui::InputField* rename;
    MoxFirstPersonController* fps;
    MoxAIController* ember;
    MoxAIController* cinder;

    // Makes a companion with its own creature data and a portrait camera as a child object. The
    // camera starts inactive, so a test can see the chat switch it on.
    MoxAIController* Companion(const std::string& n, float happiness) {
        GameObject* go = engine.scene().CreateObject(n);
        auto* c = go->AddComponent<MoxAIController>();
        c->creature = std::make_shared<Creature>();
        c->creature->CreatureName = n;
        c->creature->Happiness(happiness);
        GameObject* cam = engine.scene().CreateObject(n + "Portrait", go);
        cam->AddComponent<Camera>();
        cam->SetActive(false);
        c->RenderTextureCamera = cam->handle();
        return c;
    }

    // Builds a panel whose Title and Text handles point at its own child objects. It is static so
    // that the template lambdas can call it without capturing the fixture.
    static GameObject* PanelTemplate(Scene& s, const char* name) {
        GameObject* go = s.CreateObject(name);
        auto* p = go->AddComponent<ChatPanel>();
        p->Title = s.CreateObject("Title", go)->AddComponent<ui::Text>()->handle<ui::Text>();
        p->Text = s.CreateObject("Text", go)->AddComponent<ui::Text>()->handle<ui::Text>();
        return go;
    }

    // The templates must be registered before LoadTemplate asks for them. The chat screen starts
    // hidden, which is the closed state, and the closing frame lets the components get through
    // their first update before a test acts.
    ChatFixture() {
        Scene& s = engine.scene();
        s.RegisterTemplate("UI/PlayerChat", [](Scene& sc) { return PanelTemplate(sc, "PlayerChat"); });
        s.RegisterTemplate("UI/PonyChat", [](Scene& sc) { return PanelTemplate(sc, "PonyChat"); });
        screen = s.CreateObject("ChatScreen");
        screen->SetActive(false);
        holder = s.CreateObject("Holder");
        controls = s.CreateObject("Controls");
        inventory = s.CreateObject("Inventory");
        inventory->SetActive(false);
        portrait = s.CreateObject("Portrait")->AddComponent<ui::RawImage>();
        portrait->gameObject()->SetActive(false);
        name = s.CreateObject("Name")->AddComponent<ui::Text>();
        line = s.CreateObject("Line")->AddComponent<ui::InputField>();
        rename = s.CreateObject("Rename")->AddComponent<ui::InputField>();
        GameObject* playerGo = s.CreateObject("Player");
        fps = playerGo->AddComponent<MoxFirstPersonController>();
        chat = s.CreateObject("Chat")->AddComponent<Chat>();
        chat->PlayerChatPanelTemplate = s.LoadTemplate("UI/PlayerChat");
        chat->PonyChatPanelTemplate = s.LoadTemplate("UI/PonyChat");
        chat->chatHolder = holder->handle();
        chat->chatScreen = screen->handle();
        chat->ControlsUI = controls->handle();
        chat->Inventory = inventory->handle();
        chat->portrait = portrait->handle<ui::RawImage>();
        chat->PonyName = name->handle<ui::Text>();
        chat->inputField = line->handle<ui::InputField>();
        chat->creatureInputField = rename->handle<ui::InputField>();
        chat->player = playerGo->handle();
        ember = Companion("Ember", 0.3f);
        cinder = Companion("Cinder", 0.3f);
        engine.Frame(0.02f);
    }
    // Runs before the members are destroyed, so the scene objects go while the engine is still
    // whole.
    ~ChatFixture() { engine.scene().DestroyAll(); }

    // Returns the title and text of each live panel in child order, which the tests read as the
    // order of the conversation.
    std::vector<std::pair<std::string, std::string>> Panels() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (Transform* t : holder->transform().children()) {
            auto* p = t->gameObject()->GetComponent<ChatPanel>();
            if (p && !t->gameObject()->IsDestroyed()) out.emplace_back(p->Title->text, p->Text->text);
        }
        return out;
    }
    // Time passes in whole frames of 0.05 s, and float rounding may add one more, so tests should
    // keep clear of an exact deadline. Run(0.9f) lasts at most about 0.95 s, still short of the
    // one-second reply delay.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) engine.Frame(0.05f);
    }
};

// ToggleChat both opens and closes, so each state changed by the first call is checked again after
// the second. The label shows the name in capitals, while the creature keeps it as written.
TEST(ChatScreen, OpeningHidesTheControlsStopsTheCompanionAndClosingUndoesIt) {
    ChatFixture f;
    f.chat->SetTarget(f.ember);
    f.chat->ToggleChat();
    EXPECT_TRUE(f.screen->activeSelf());
    EXPECT_FALSE(f.controls->activeSelf());
    EXPECT_TRUE(f.ember->Chatting);
    EXPECT_TRUE(f.ember->RenderTextureCamera->activeSelf());
    EXPECT_FALSE(f.fps->controlsEnabled);
    EXPECT_EQ(f.name->text, "EMBER");
    f.chat->ToggleChat();
    EXPECT_FALSE(f.screen->activeSelf());
    EXPECT_TRUE(f.controls->activeSelf());
    EXPECT_FALSE(f.ember->Chatting);
    EXPECT_FALSE(f.ember->RenderTextureCamera->activeSelf());
    EXPECT_TRUE(f.fps->controlsEnabled);
}

TEST(ChatScreen, ThePortraitShowsTheOpenCompanionsCameraAndHiddenControlsStayHidden) {
    ChatFixture f;
    f.chat->SetTarget(f.ember);
    f.chat->ToggleChat();
    auto* emberCamera = f.ember->RenderTextureCamera->GetComponent<Camera>();
    ASSERT_NE(emberCamera->targetTexture, nullptr);
    // Opening gives the companion's camera a square target texture, and the portrait shows that
    // same texture object.
    EXPECT_EQ(emberCamera->targetTexture->width(), Chat::kPortraitSize);
    EXPECT_EQ(emberCamera->targetTexture->height(), Chat::kPortraitSize);
    EXPECT_EQ(f.portrait->texture, emberCamera->targetTexture);
    EXPECT_TRUE(f.portrait->gameObject()->activeSelf());
    f.chat->ToggleChat();
    EXPECT_FALSE(f.portrait->gameObject()->activeSelf());
    EXPECT_EQ(f.portrait->texture, nullptr);
    EXPECT_TRUE(f.controls->activeSelf());
    EXPECT_FALSE(f.inventory->activeSelf());  // closing shows only what opening hid

    // the next companion shows its own camera's picture, not the last one's
    f.chat->SetTarget(f.cinder);
    f.chat->ToggleChat();
    auto* cinderCamera = f.cinder->RenderTextureCamera->GetComponent<Camera>();
    EXPECT_TRUE(f.cinder->RenderTextureCamera->activeSelf());
    EXPECT_FALSE(f.ember->RenderTextureCamera->activeSelf());
    EXPECT_EQ(f.portrait->texture, cinderCamera->targetTexture);
    // Each companion's camera keeps a texture of its own, so the two pictures cannot overwrite
    // each other.
    EXPECT_NE(cinderCamera->targetTexture, emberCamera->targetTexture);
    f.chat->ToggleChat();

    // a companion without a portrait camera: the picture stays hidden rather than showing a stale one
    MoxAIController* plain = f.Companion("Plain", 0.3f);
    // An empty handle stands for a companion with no portrait camera; the chat must still open.
    plain->RenderTextureCamera = Handle<GameObject>();
    f.chat->SetTarget(plain);
    f.chat->ToggleChat();
    EXPECT_TRUE(f.chat->IsOpen());
    EXPECT_FALSE(f.portrait->gameObject()->activeSelf());
    EXPECT_EQ(f.portrait->texture, nullptr);
}

TEST(ChatScreen, TheReplyComesOneSecondLaterAndEachLineRaisesHappiness) {
    ChatFixture f;
    Random::InitState(3);
    f.chat->SetTarget(f.ember);
    f.chat->ToggleChat();
    // Fills the field without raising its event, so the direct ChatReceived call below is the only
    // send.
    f.line->SetTextWithoutNotify("Hello there");
    f.chat->ChatReceived("Hello there");
    EXPECT_EQ(f.line->text(), "");
    // One line adds 0.05 to the starting 0.3, at the moment it is sent and not when the reply
    // arrives.
    EXPECT_NEAR(f.ember->creature->Happiness(), 0.35f, 1e-6f);
    ASSERT_EQ(f.Panels().size(), 1u);
    EXPECT_EQ(f.Panels()[0], (std::pair<std::string, std::string>{"USER", "Hello there"}));
    f.Run(0.9f);
    EXPECT_EQ(f.Panels().size(), 1u);
    // Brings the total to at least 1.1 s, past the reply delay.
    f.Run(0.2f);
    ASSERT_EQ(f.Panels().size(), 2u);
    EXPECT_EQ(f.Panels()[1], (std::pair<std::string, std::string>{"EMBER", "*Roars in greeting*"}));

    f.chat->ChatReceived("");  // nothing sent, no reply, no happiness
    f.Run(1.5f);
    EXPECT_EQ(f.Panels().size(), 2u);
    EXPECT_NEAR(f.ember->creature->Happiness(), 0.35f, 1e-6f);

    // Thirty lines would add 1.5 to 0.35, but happiness stops at 1 after about 13 of them. They
    // are all sent with no frame in between, so thirty replies wait at the same time, and 30 lines
    // plus 30 replies give the 60 new panels.
    for (int i = 0; i < 30; ++i) f.chat->ChatReceived("ok");
    EXPECT_FLOAT_EQ(f.ember->creature->Happiness(), 1.0f);  // capped
    EXPECT_TRUE(f.ember->creature->HasBeenMaxHappiness);
    f.Run(1.2f);
    EXPECT_EQ(f.Panels().size(), 2u + 60u);  // several replies can be pending at once
}

// While the chat is open SetTarget leaves the companion as it is. Otherwise happiness would go to
// the wrong creature, and closing would leave Ember still marked as chatting with its camera on.
TEST(ChatScreen, ANearerCompanionDoesNotTakeTheOpenChat) {
    ChatFixture f;
    f.chat->SetTarget(f.ember);
    f.chat->ToggleChat();
    f.chat->SetTarget(f.cinder);  // the game manager's offer of the nearer one, every frame
    f.chat->ChatReceived("hi ");
    EXPECT_NEAR(f.ember->creature->Happiness(), 0.35f, 1e-6f);
    EXPECT_NEAR(f.cinder->creature->Happiness(), 0.3f, 1e-6f);
    f.chat->ToggleChat();
    EXPECT_FALSE(f.ember->Chatting);
    EXPECT_FALSE(f.ember->RenderTextureCamera->activeSelf());
    EXPECT_FALSE(f.cinder->Chatting);
    f.chat->SetTarget(f.cinder);  // closed: the offer is taken
    EXPECT_EQ(f.chat->TargetPony(), f.cinder);
}

TEST(ChatScreen, RenameGoesThroughTheFilterAndAnEmptyFieldRestoresTheName) {
    ChatFixture f;
    f.chat->SetTarget(f.ember);
    f.chat->ToggleChat();
    struct Case {
        std::string typed;
        std::string stored;
        std::string shown;
    };
    // The rows run in order on one chat, so each starts from the name the row before left. The
    // refused name and the empty field therefore both expect "Cinderwing" from the first row. The
    // 500 letters are cut to kMaxNameChars, and Chinese characters have no capitals, so they are
    // shown as stored.
    const Case cases[] = {
        {"Cinderwing", "Cinderwing", "CINDERWING"},
        {"Big Shit", "Cinderwing", "CINDERWING"},
        {"", "Cinderwing", "CINDERWING"},
        {"小龙\n\xff", "小龙", "小龙"},
        {std::string(500, 'z'), std::string(chat::kMaxNameChars, 'z'), std::string(chat::kMaxNameChars, 'Z')},
    };
    for (const Case& c : cases) {
        // Spoils the label first, so the check shows that it is rewritten even when the typed name
        // is refused.
        f.name->text = "edited by hand";
        f.rename->SetTextWithoutNotify(c.typed);
        f.chat->ChangeCreatureName();
        EXPECT_EQ(f.ember->creature->CreatureName, c.stored) << c.typed;
        EXPECT_EQ(f.name->text, c.shown) << c.typed;
    }
}

}  // namespace
}  // namespace ew
