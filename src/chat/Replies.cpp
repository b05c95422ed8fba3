// The reply tables and the keyword cascade. Keywords are plain substrings of the lower-cased line
// (so "hi " needs the space and "pat" also hears "compatible"): the cascade is a word game, not a
// parser.
#include "chat/Replies.h"

#include <array>
#include <initializer_list>
#include <string>

#include "chat/WordFilter.h"
#include "engine/core/Random.h"

namespace ew::chat {

namespace {

// PickReply draws from this table or the next for a question no row answered, and from kRandom for
// other unmatched lines. The sizes are spelled out: one entry too many does not compile, while one
// too few leaves an empty view that Draw could return.
constexpr std::array<std::string_view, 14> kPositive = {
    "吼声一致", "轻轻鞠躬头", "火大", "迷惑", "拍打翅膀表示一致", "舔你的脸", "表示认同",
    "给你做了个电眼", "用鼻子顶你表示认同", "热情点头", "为您提供一些黄金", "对你咧嘴",
    "不知何故给了您很大的赞许", "深深地笑"};
constexpr std::array<std::string_view, 17> kNegative = {
    "不满意地打喷嚏", "深深的低吼", "裸牙在你身上", "在你身上刷爪", "否认", "吐息两次表示否认",
    "怒视着你", "行为举止令人垂涎", "解冻尾巴在你的脸上", "眼睛愤怒地看着你", "抬起后腿表示愤怒",
    "脾气暴躁", "猛烈咆哮", "嘘你", "呻吟", "转动眼球", "飞走"};
constexpr std::array<std::string_view, 14> kRandom = {
    "哈哈哈", "做了一个令人印象深刻的后空翻", "喘气", "来回翻滚", "龙的吐息", "想知道你是否味道很好",
    "爪磨", "茫然地凝视中距离", "稍微烫你的衬衫", "卷发入睡", "舔舔尾巴", "围绕你转了一圈",
    "冒着烟的咳嗽", "像狗一样翻滚"};

constexpr std::array<std::string_view, 2> kShame = {"sexy", "fuk"};
constexpr std::array<std::string_view, 5> kSwear = {"fuck", "shit", "bitch", "bastard", "damn"};

// A row: any of `words` occurs, and `also` (when set) occurs too.
struct Row {
    // A view into one of the namespace-level arrays, which live as long as the program; a
    // temporary list here would leave the span dangling.
    std::span<const std::string_view> words;
    std::string_view also;
    std::string_view reply;
};

// The number in each kW name is the row it fills in kRows. Rows 3 and 26 have none because they
// use kShame and kSwear.
constexpr std::array<std::string_view, 1> kW1 = {"wubba"};
constexpr std::array<std::string_view, 1> kW2 = {kSongLine};
constexpr std::array<std::string_view, 1> kW4 = {"love"};
constexpr std::array<std::string_view, 1> kW5 = {"quarle"};
constexpr std::array<std::string_view, 1> kW6 = {"hesper"};
constexpr std::array<std::string_view, 1> kW7 = {"brindlewick"};
constexpr std::array<std::string_view, 1> kW8 = {"friendship"};
// A line of just "hi" matches nothing and ends in a random gesture, while "hi there" is greeted.
constexpr std::array<std::string_view, 2> kW9 = {"hello", "hi "};
constexpr std::array<std::string_view, 3> kW10 = {"race", "run", "gallop"};
constexpr std::array<std::string_view, 3> kW11 = {"pat", "pet", "stroke"};
constexpr std::array<std::string_view, 4> kW12 = {"hit", "punch", "kick", "slap"};
constexpr std::array<std::string_view, 1> kW13 = {"discord"};
constexpr std::array<std::string_view, 1> kW14 = {"my lovely dragon"};
constexpr std::array<std::string_view, 3> kW15 = {"nay", "no ", "never"};
constexpr std::array<std::string_view, 1> kW16 = {"how are you?"};
constexpr std::array<std::string_view, 1> kW17 = {"joke"};
constexpr std::array<std::string_view, 1> kW18 = {"friend"};
constexpr std::array<std::string_view, 2> kW19 = {"hate", "dislike"};
constexpr std::array<std::string_view, 3> kW20 = {"sad", "worried", "concerned"};
constexpr std::array<std::string_view, 4> kW21 = {"sugar", "food", "hay", "carrot"};
constexpr std::array<std::string_view, 1> kW22 = {"dressage"};
constexpr std::array<std::string_view, 3> kW23 = {"adventure", "walk", "explore"};
constexpr std::array<std::string_view, 3> kW24 = {"sleep", "tired", "bored"};
constexpr std::array<std::string_view, 4> kW25 = {"build", "building", "builder", "craft"};

// Position decides both precedence and the number KeywordReply returns, so inserting a row
// renumbers those after it. "i love sugar" gets row 4 and never reaches row 21; "a white carrot"
// gets row 12, because "white" contains "hit".
const std::array<Row, 26> kRows = {{
    {kW1, "", "I too am in great pain."},
    {kW2, "", "Realises it's their last resort."},
    {kShame, "", "*Thinks you should be ashamed of yourself*"},
    {kW4, "", "*Loves you platonically*"},
    {kW5, "", "*Thinks about how awesome Quarle is*"},
    {kW6, "", "*Looks at you as if you were elderly*"},
    {kW7, "?", "It's good. Could be 20% cooler."},
    {kW8, "?", "It is magic."},
    {kW9, "", "*Roars in greeting*"},
    {kW10, "", "*Roars in excitement!*"},
    {kW11, "", "*Snorts re-assuringly*"},
    {kW12, "", "They back away. Why are you being so mean?"},
    {kW13, "", "Looks around nervously"},
    {kW14, "", "Continues running through the fields with their warlocks blowing in the wind."},
    {kW15, "", "Looks disappointed with your response."},
    {kW16, "", "Blasts fire in joy!"},
    {kW17, "", "Appears to be dragon their feet again."},
    {kW18, "", "Licks you on your cheek!"},
    {kW19, "", "Steps away nervously..."},
    {kW20, "", "*Warms your hand re-assuringly*"},
    {kW21, "", "Gets excited for food!"},
    {kW22, "", "Breaks out into an elaborate dance routine."},
    {kW23, "", "Can't wait to explore!"},
    {kW24, "", "Slowly lowers its head to the ground."},
    {kW25, "", "Sprints around excitedly at the thought of building things."},
    {kSwear, "", "Backs away disapprovingly."},
}};

// The upper bound of the integer Range is exclusive, so 14 entries give indices 0 to 13. The table
// must not be empty.
std::string_view Draw(std::span<const std::string_view> table) {
    return table[static_cast<std::size_t>(Random::Range(0, static_cast<int>(table.size())))];
}

}  // namespace

std::span<const std::string_view> PonyReplies::PositiveReplies() { return kPositive; }
std::span<const std::string_view> PonyReplies::NegativeReplies() { return kNegative; }
std::span<const std::string_view> PonyReplies::RandomReplies() { return kRandom; }
std::span<const std::string_view> ShameWords() { return kShame; }
std::span<const std::string_view> SwearWords() { return kSwear; }

// The caller lower-cases the line first, as the keywords are lower case and compared byte by byte.
// The returned reply views a string literal, so it outlives the line.
std::optional<KeywordMatch> KeywordReply(std::string_view lowerLine) {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        // A missing `also` passes over this row only: "friendship?" stops at row 8, while
        // "friendship" goes on to row 18 through "friend".
        if (!row.also.empty() && lowerLine.find(row.also) == std::string_view::npos) continue;
        for (std::string_view word : row.words)
            if (lowerLine.find(word) != std::string_view::npos) return KeywordMatch{static_cast<int>(i) + 1, row.reply};
    }
    return std::nullopt;
}

std::string_view PickReply(std::string_view line) {
    // Drawn even when a row or the question branch then discards it, so a plain or keyword line
    // takes one random number and an unanswered question three. Drawing it only when needed would
    // shift the random numbers that follow.
    std::string_view reply = Draw(PonyReplies::RandomReplies());
    const std::string lower = ToLowerAscii(line);
    if (auto match = KeywordReply(lower)) return match->reply;
    // Tested after the cascade, so "how are you?" keeps its own row. The roll runs from 0 to 99,
    // and the 70 values 0 to 69 choose a positive gesture.
    if (lower.find('?') != std::string::npos)
        return Random::Range(0, 100) < 70 ? Draw(PonyReplies::PositiveReplies()) : Draw(PonyReplies::NegativeReplies());
    return reply;
}

}  // namespace ew::chat
