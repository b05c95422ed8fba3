// MoxUtility's text, number, date and curve helpers, table by table.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "persistence/prefs/KeyScramble.h"
#include "shell/utility/MoxUtility.h"

namespace {

// Checks MoxUtility's static helpers against fixed inputs and results, mostly as tables of cases
// run by one loop. The helpers keep no state between calls here, so the tests can run in any
// order. Besides ordinary values the tables hold the edges: ties, the ends of int, NaN, empty text
// and characters of several bytes. Bad arguments are expected to throw, except in the URL helper,
// which logs the problem and hands its input back.
TEST(MoxUtility, Md5KnownVectors) {
    struct Case {
        std::string in;
        const char* hex;
    };
    // MD5 adds one marker byte and an eight-byte length to the message. 55 + 1 + 8 = 64 just fills
    // a block, so one byte more spills into a second.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Padding boundaries: 55 bytes fit one block, 56 need two, 64 is exactly one block.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"\xe9\xbe\x99\xe7\x81\xab", "9f640a11ace076e1ae88236ff40bee82"},  // UTF-8 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(MoxUtility::Md5Sum(c.in), c.hex) << c.in;
}

TEST(MoxUtility, Round) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Negative digits round to tens,
    // hundreds and so on, by the same rule: 1250 with -2 is 12.5 hundreds and gives 1200, while
    // 1350 is 13.5 hundreds and gives 1400.
    const Case cases[] = {
        {2.5, 0, 2},       {3.5, 0, 4},         {-2.5, 0, -2},        {0.125, 2, 0.12},   {0.375, 2, 0.38},
        {1250, -2, 1200},  {1350, -2, 1400},    {-1250, -2, -1200},   {15, -1, 20},       {5, -1, 0},
        {123.456, -1, 120}, {1.23456, 15, 1.23456}, {1e300, 2, 1e300}, {7, -15, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MoxUtility::Round(c.value, c.digits), c.expected) << c.value << " " << c.digits;
    // Kept out of the table because NaN is not equal even to itself, so a comparison would fail.
    EXPECT_TRUE(std::isnan(MoxUtility::Round(std::nan(""), 1)));

    // 16 and -16 are the first values outside the allowed range on either side.
    for (int bad : {16, -16, 1000}) {
        // Caught by hand, and not with EXPECT_THROW, so that the message and the parameter name
        // can be checked too.
        try {
            MoxUtility::Round(1, bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ArgumentError& e) {
            EXPECT_STREQ(e.what(), "Rounding digits must be between -15 and 15, inclusive.");
            EXPECT_EQ(e.paramName(), "digits");
        }
    }
    // Callers that know only the standard exception type can catch the error as well.
    EXPECT_THROW(MoxUtility::Round(1, 16), std::invalid_argument);
}

TEST(MoxUtility, IntegerRounding) {
    struct Case {
        int val, target, expected;
    };
    // The rows follow one rule: a value below the target gives 0, and otherwise the result is the
    // nearest multiple at or below the value. So 25 with 10 gives 20, and -5 with -10 gives -10.
    // The pair -1, 0 gives 0 because -1 is below the target, while 5 with 0 has no multiple to
    // find and throws.
    const Case cases[] = {{9, 10, 0}, {10, 10, 10}, {25, 10, 20}, {-5, 10, 0}, {0, 10, 0}, {5, -3, 3}, {-5, -10, -10}, {-1, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(MoxUtility::RoundToNumber(c.val, c.target), c.expected) << c.val << "," << c.target;
    EXPECT_THROW(MoxUtility::RoundToNumber(5, 0), std::invalid_argument);

    struct FloatCase {
        float val;
        int up, nearest;
    };
    // An exact half separates the two functions: 2.5 gives 3 from RoundUp and 2 from
    // RoundFloatToInt, which moves to 3 only at 2.51. For -2.7 both give -2. Values beyond int
    // stop at its nearer end, and NaN gives 0.
    const FloatCase floats[] = {
        {2.01f, 3, 2}, {2.0f, 2, 2}, {2.5f, 3, 2}, {2.51f, 3, 3}, {2.49f, 3, 2}, {-2.7f, -2, -2}, {0.0f, 0, 0},
        {3e9f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {-3e9f, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {std::nanf(""), 0, 0},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(MoxUtility::RoundUp(c.val), c.up) << c.val;
        EXPECT_EQ(MoxUtility::RoundFloatToInt(c.val), c.nearest) << c.val;
    }
}

TEST(MoxUtility, NumberWithCommas) {
    struct Case {
        int val;
        const char* text;
    };
    // The smallest int is included because its magnitude, 2147483648, does not fit an int, so
    // simply negating it would overflow. The sign takes no part in the grouping.
    const Case cases[] = {{0, "0"},         {999, "999"},           {1000, "1,000"},
                          {-1234, "-1,234"}, {1234567, "1,234,567"}, {std::numeric_limits<int>::min(), "-2,147,483,648"}};
    for (const Case& c : cases) EXPECT_EQ(MoxUtility::NumberWithCommas(c.val), c.text);
}

TEST(MoxUtility, ShortenName) {
    // A name over the limit becomes its first word, a space, the second word's initial and a dot;
    // here that is seven characters and fits in 8. If even this is too long, the name is cut at
    // the limit.
    EXPECT_EQ(MoxUtility::ShortenName("Blue Moon River", 8), "Blue M.");
    EXPECT_EQ(MoxUtility::ShortenName("Blue Moon River", 15), "Blue Moon River");
    EXPECT_EQ(MoxUtility::ShortenName("Extraordinarily Long", 8), "Extraord");  // "Extraordinarily L." too long
    EXPECT_EQ(MoxUtility::ShortenName("Short", 5), "Short");
    // Counted in characters: "红色 巨龙" is five.
    EXPECT_EQ(MoxUtility::ShortenName("\xe7\xba\xa2\xe8\x89\xb2 \xe5\xb7\xa8\xe9\xbe\x99", 4),
              "\xe7\xba\xa2\xe8\x89\xb2 \xe5\xb7\xa8");
    // One long word has no second word to take an initial from, so it throws and is not cut.
    EXPECT_THROW(MoxUtility::ShortenName("Supercalifragilistic", 5), std::invalid_argument);
    EXPECT_THROW(MoxUtility::ShortenName("Blue  Moon", 5), std::invalid_argument);  // empty second word
    EXPECT_THROW(MoxUtility::ShortenName("Blue Moon", -1), std::invalid_argument);
}

TEST(MoxUtility, WordWrap) {
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    };
    // Each wrapped line ends in a newline, the last one too, and the spaces at a break are
    // dropped. Blank lines survive, and the width counts characters, not bytes. A width of zero or
    // less returns the text as it is, with no newline added.
    const Case cases[] = {
        {"The quick brown fox", 10, "The quick\nbrown fox\n"},
        {"abcdefghij", 4, "abcd\nefgh\nij\n"},  // a word longer than the width is cut
        {"abcd efgh", 4, "abcd\nefgh\n"},
        {"ab   cd", 3, "ab\ncd\n"},
        {"a\n\nb", 5, "a\n\nb\n"},
        {"", 5, ""},
        {"\xe9\xbe\x99\xe7\x81\xab\xe9\xbe\x99\xe7\x81\xab\xe9\xbe\x99", 2,
         "\xe9\xbe\x99\xe7\x81\xab\n\xe9\xbe\x99\xe7\x81\xab\n\xe9\xbe\x99\n"},
        {"keep as is", 0, "keep as is"},
        {"keep as is", -3, "keep as is"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoxUtility::WordWrap(c.text, c.width), c.wrapped) << c.text;

    // The arguments are the text, a start position and the width; the result is the length of the
    // line from that start. Seven characters from 0 are "hello w", so the break falls back to the
    // space and gives 5. With no space to fall back to, the full width is returned.
    EXPECT_EQ(MoxUtility::BreakLine("hello world again", 0, 7), 5);
    EXPECT_EQ(MoxUtility::BreakLine("hello world again", 6, 7), 5);
    EXPECT_EQ(MoxUtility::BreakLine("abcdefgh", 0, 3), 3);
    EXPECT_THROW(MoxUtility::BreakLine("abc", 3, 1), std::out_of_range);
}

TEST(MoxUtility, UrlEscape) {
    EXPECT_EQ(MoxUtility::URLEscape("http://example.com/a b?x=1&y=[2]#frag"), "http://example.com/a%20b?x=1&y=[2]#frag");
    EXPECT_EQ(MoxUtility::URLEscape("100%"), "100%25");
    EXPECT_EQ(MoxUtility::URLEscape("\"<>{}|\\^`"), "%22%3C%3E%7B%7D%7C%5C%5E%60");
    EXPECT_EQ(MoxUtility::URLEscape("/\xe9\xbe\x99"), "/%E9%BE%99");
    EXPECT_EQ(MoxUtility::URLEscape("-._~!$&'()*+,;=:@"), "-._~!$&'()*+,;=:@");

    ew::LogCapture log;
    // The input comes back unchanged when it is not valid UTF-8. The log names byte 3 because b, a
    // and d are bytes 0 to 2.
    EXPECT_EQ(MoxUtility::URLEscape("bad\xff"), "bad\xff");
    EXPECT_TRUE(log.Contains("MoxUtility.URLEscape Exception on URL [bad\xff]: invalid UTF-8 at byte 3"));
}

TEST(MoxUtility, GetNextOccurringDay) {
    using namespace std::chrono;
    auto at = [](int y, unsigned m, unsigned d, int h, int min) {
        return MoxUtility::DateTime(sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min));
    };
    const auto wed = at(2024, 5, 15, 13, 45);  // a Wednesday
    // Without a time of day the answer is midnight of that weekday in the source's own week, which
    // runs from Sunday to Saturday. From Wednesday the 15th, Sunday is therefore the 12th and
    // Saturday the 18th.
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(wed, Monday), at(2024, 5, 13, 0, 0));  // before src
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(wed, Saturday), at(2024, 5, 18, 0, 0));
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(wed, Sunday), at(2024, 5, 12, 0, 0));
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(at(2024, 5, 12, 8, 0), Sunday), at(2024, 5, 12, 0, 0));

    // With a time of day the answer may not lie before the source. Monday the 13th at 10:00 is
    // already past, so seven days are added and it becomes the 20th.
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(wed, Monday, hours(10)), at(2024, 5, 20, 10, 0));  // a week on
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(wed, Wednesday, hours(14)), at(2024, 5, 15, 14, 0));
    EXPECT_EQ(MoxUtility::GetNextOccurringDay(wed, Wednesday, hours(13) + minutes(45)), wed);  // not earlier
}

TEST(MoxUtility, BezierAndConstants) {
    std::vector<ew::Vector3> none;
    EXPECT_EQ(MoxUtility::Bezier(none, 0.5f), ew::Vector3(0));
    std::vector<ew::Vector3> one{{1, 2, 3}};
    EXPECT_EQ(MoxUtility::Bezier(one, 0.7f), ew::Vector3(1, 2, 3));
    std::vector<ew::Vector3> line{{0, 0, 0}, {2, 4, 6}};
    EXPECT_EQ(MoxUtility::Bezier(line, 0.5f), ew::Vector3(1, 2, 3));
    std::vector<ew::Vector3> arc{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    // The points are control points, not stops on the way: at one half the weights are 0.25, 0.5
    // and 0.25, so y is 0.5 * 2 = 1 and the curve stays below the middle point.
    EXPECT_EQ(MoxUtility::Bezier(arc, 0.5f), ew::Vector3(1, 1, 0));
    EXPECT_EQ(MoxUtility::Bezier(arc, 0.0f), ew::Vector3(0, 0, 0));
    EXPECT_EQ(MoxUtility::Bezier(arc, 1.0f), ew::Vector3(2, 0, 0));

    // The constants hold the rounded 0.7 and are compared exactly, so a rotation computed from the
    // angle, with about 0.7071, would fail here.
    const auto& q = MoxUtility::Quaternion90DegreesY;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.7f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 0.7f);
    EXPECT_EQ(MoxUtility::Quaternion180DegreesY.y, 1.0f);
    EXPECT_EQ(MoxUtility::Quaternion180DegreesY.w, 0.0f);
    EXPECT_EQ(MoxUtility::Quaternion270DegreesY.y, 0.7f);
    EXPECT_EQ(MoxUtility::Quaternion270DegreesY.w, -0.7f);
    EXPECT_EQ(MoxUtility::TARGET_DPI, 300);
    EXPECT_FALSE(MoxUtility::IsIOSDeviceGash() || MoxUtility::IsIOSDeviceRetina5Inch() || MoxUtility::IsIOSDeviceIPad());

    // The scrambles are the preference store's.
    EXPECT_EQ(MoxUtility::ScrambleStringFlip("Player"), KeyScramble::ScrambleStringFlip("Player"));
    EXPECT_EQ(MoxUtility::ScrambleString("Player"), KeyScramble::ScrambleString("Player"));
}

}  // namespace
