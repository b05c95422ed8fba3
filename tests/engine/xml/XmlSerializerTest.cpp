// The XML object serialiser: round trips through files, the documents it accepts, and the ways
// a file can be wrong (each refused with a message that names the place).
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/fs/FileIO.h"
#include "engine/xml/SampleTypes.h"
#include "engine/xml/XmlSerializer.h"
#include "engine/xml/XmlValue.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using xmltest::Machine;
using xmltest::Part;

// Checks the XML serialiser from the caller's side, through files and through text held in memory.
// The file tests work in a TempDir of their own and look for failures in a LogCapture, while the
// text tests get the error and the warnings back in an XmlReadReport. FullMachine supplies the
// awkward values for a round trip, and the BadDocument rows run one by one through a single
// parameterised test. The last test calls the value parsers directly, without a document around
// them.
class TempDir : public ew::test::TempDir {
public:
    TempDir() : ew::test::TempDir("ew-xml-test") {}
};

Machine FullMachine() {
    Machine m;
    // Each piece can be lost in its own way: the outer spaces to trimming, the markup characters
    // to missing escapes, \r\n to the line-end normalisation of XML parsers, and \x01 because XML
    // 1.0 has no way to write that character.
    m.name = "  Mill <No. 3> & \"sons\"\nline two\r\nwith\ta tab \x01 and \xE2\x9C\x93  ";
    m.running = true;
    m.serial = std::numeric_limits<std::int32_t>::min();
    // It lies below the smallest normal float (about 1.18e-38) but can still be represented, so a
    // reader must not take it for an underflow.
    m.speed = 1e-40f;  // a subnormal float
    m.main = {"gear", std::numeric_limits<std::int32_t>::max(), -0.125f, true};
    // The label of three spaces must not come back empty, and the weight is the largest finite
    // float, one step from being out of range.
    m.parts = {{"", 0, 0.0f, false}, {"   ", -1, 3.4028235e38f, true}};
    // The empty entry sits in the middle, so dropping it would shift "c d" and change the list's
    // size.
    m.tags = {"a", "", "c d"};
    m.codes = {0, -7, 2147483647};
    // 0.1f has no exact binary form; it comes back equal only if enough digits are written.
    m.readings = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0.1f};
    m.switches = {true, false, true};
    return m;
}

TEST(XmlSerializer, RoundTripKeepsEveryValueThroughAFile) {
    TempDir tmp;
    const fs::path file = tmp.path() / "machine.xml";
    const Machine written = FullMachine();
    ASSERT_TRUE(XmlSerializer<Machine>::Serialize(written, file));
    std::optional<Machine> read = XmlSerializer<Machine>::Deserialize(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, written);

    // a shorter object replaces the file whole: nothing of the longer one is left behind
    Machine small;
    small.name = "x";
    ASSERT_TRUE(XmlSerializer<Machine>::Serialize(small, file));
    EXPECT_EQ(XmlSerializer<Machine>::Deserialize(file), small);
    // The file holds exactly the text that ToText gives, with nothing added before or after it.
    EXPECT_EQ(ReadWholeFile(file), XmlSerializer<Machine>::ToText(small));
}

TEST(XmlSerializer, NaNSurvivesARoundTrip) {
    Machine m;
    // NaN has a test of its own because it is unequal to itself: one in FullMachine would make the
    // whole-object comparison fail even after a perfect round trip.
    m.speed = std::numeric_limits<float>::quiet_NaN();
    XmlReadReport report;
    std::optional<Machine> read = XmlSerializer<Machine>::FromText(XmlSerializer<Machine>::ToText(m), report);
    ASSERT_TRUE(read.has_value()) << report.error;
    EXPECT_TRUE(std::isnan(read->speed));
}

TEST(XmlSerializer, ReadsAHandWrittenDocumentAndKeepsDefaultsOfMissingFields) {
    const char* text = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- written by hand -->
<Machine xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <serial> +42 </serial>
  <main><label><![CDATA[<raw>]]></label><weight>2.5</weight></main>
  <parts>
    <Part><count>1</count></Part>
    <Part><spare>1</spare></Part>
  </parts>
  <tags><string>one</string><string/></tags>
  <switches><boolean>false</boolean></switches>
  <colour>red</colour>
</Machine>)";
    XmlReadReport report;
    std::optional<Machine> read = XmlSerializer<Machine>::FromText(text, report);
    ASSERT_TRUE(read.has_value()) << report.error;
    EXPECT_EQ(read->name, "unnamed");  // absent: the default stays
    // The spaces around the number and its plus sign are both accepted.
    EXPECT_EQ(read->serial, 42);
    EXPECT_EQ(read->main.label, "<raw>");
    EXPECT_EQ(read->main.weight, 2.5f);
    ASSERT_EQ(read->parts.size(), 2u);
    EXPECT_EQ(read->parts[0].count, 1);
    EXPECT_TRUE(read->parts[1].spare);
    // <string/> counts as an entry with empty text and is not skipped.
    EXPECT_EQ(read->tags, (std::vector<std::string>{"one", ""}));
    EXPECT_EQ(read->switches, std::vector<bool>{false});
    // Exactly one warning: the unknown element is reported, while the absent fields, the comment
    // and the namespace attribute pass without a word.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("line 12: <Machine/colour> is not a field"), std::string::npos)
        << report.warnings[0];
}

// One refused document. The text is a std::string because Nested builds its document at run time,
// and what also becomes the name of the test.
struct BadDocument {
    const char* what;
    std::string text;
    const char* message;  // a part of the error
};

// Nested(2) gives <Machine><main><a><a></a></a></main></Machine>. The tags are balanced, so depth
// is what the reader has to object to, and <a> is no field of Part, so the limit has to hold for
// unknown elements too.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return "<Machine><main>" + text + "</main></Machine>";
}

class XmlSerializerRefuses : public ::testing::TestWithParam<BadDocument> {};

// The message is matched as a part of the error, so a row can leave out the line number or, as
// "too deep" does, the limit itself.
TEST_P(XmlSerializerRefuses, WithTheLineAndTheField) {
    XmlReadReport report;
    EXPECT_FALSE(XmlSerializer<Machine>::FromText(GetParam().text, report).has_value());
    EXPECT_NE(report.error.find(GetParam().message), std::string::npos) << report.error;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, XmlSerializerRefuses,
    ::testing::Values(
        BadDocument{"empty", "", "line 1: no root element"},
        BadDocument{"unclosed", "<Machine>\n<name>a</name>\n<serial>1</serial>", "line 3: malformed XML"},
        BadDocument{"mismatched", "<Machine><name>a</nam></Machine>", "malformed XML"},
        BadDocument{"wrong root", "<Engine><name>a</name></Engine>", "<Engine> is the root element"},
        BadDocument{"two roots", "<Machine/>\n<Machine/>", "line 2: a second root element"},
        BadDocument{"text beside the root", "<Machine/>stray", "text outside the root element"},
        BadDocument{"not a number", "<Machine>\n  <serial>12x</serial></Machine>",
                    "line 2: <Machine/serial> \"12x\" is not a 32-bit integer"},
        BadDocument{"empty number", "<Machine><serial/></Machine>", "<Machine/serial> \"\" is not a 32-bit integer"},
        BadDocument{"int too large", "<Machine><serial>2147483648</serial></Machine>",
                    "\"2147483648\" is out of range for a 32-bit integer"},
        BadDocument{"int too small", "<Machine><serial>-2147483649</serial></Machine>", "out of range"},
        BadDocument{"float too large", "<Machine><speed>1e39</speed></Machine>",
                    "\"1e39\" is out of range for a float"},
        BadDocument{"float hex", "<Machine><speed>0x10</speed></Machine>", "is not a float"},
        BadDocument{"bad boolean", "<Machine><running>yes</running></Machine>", "\"yes\" is not a boolean"},
        BadDocument{"bad value in a list entry",
                    "<Machine><parts><Part/><Part><count>z</count></Part></parts></Machine>",
                    "<Machine/parts[1]/count> \"z\" is not a 32-bit integer"},
        BadDocument{"wrong entry name", "<Machine><tags><string>a</string><int>1</int></tags></Machine>",
                    "<Machine/tags[1]> is <int>, the list's entries are <string>"},
        BadDocument{"field twice", "<Machine><name>a</name>\n<name>b</name></Machine>",
                    "line 2: <Machine/name> is given twice"},
        BadDocument{"elements in a value", "<Machine><name><b>x</b></name></Machine>",
                    "<Machine/name> holds elements where a value is expected"},
        BadDocument{"text in an object", "<Machine><main>gear</main></Machine>",
                    "<Machine/main> holds text where elements are expected"},
        BadDocument{"too deep", Nested(200), "nested deeper than"}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so "wrong root" becomes wrong_root.
        // Two rows that differ in punctuation alone would end up with the same name. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(XmlSerializer, DeserializeAnswersNoneForMissingAndBadFiles) {
    TempDir tmp;
    LogCapture log;
    // absent: none, and nothing worth a log line
    EXPECT_FALSE(XmlSerializer<Machine>::Deserialize(tmp.path() / "absent.xml").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // a bad value: none, and an error naming the file, the field and the value
    const fs::path bad = tmp.path() / "bad.xml";
    WriteFileAtomic(bad, "<Machine>\n<serial>99999999999</serial>\n</Machine>");
    EXPECT_FALSE(XmlSerializer<Machine>::Deserialize(bad).has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(bad.string() + ": not read as Machine: line 2: <Machine/serial> \"99999999999\" is out"));

    // a folder where the file should be: none, and an error
    log.Clear();
    // The path of the temporary folder itself is given as the file. The log was cleared just
    // before, so the single error counted next belongs to this call.
    EXPECT_FALSE(XmlSerializer<Machine>::Deserialize(tmp.path()).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(XmlSerializer, SerializeAnswersFalseWhereItCannotWrite) {
    TempDir tmp;
    // A regular file used as if it were a folder: nothing can be created beneath it, and its
    // content shows afterwards whether the attempt touched it.
    const fs::path plainFile = tmp.path() / "plain";
    WriteFileAtomic(plainFile, "keep");
    LogCapture log;
    // a target inside a regular file, one in a missing folder and an existing folder: all refused
    // whoever runs the test (root ignores permissions, not the file system's shape)
    for (const fs::path& target : {plainFile / "inside.xml", tmp.path() / "missing" / "m.xml", tmp.path()}) {
        EXPECT_FALSE(XmlSerializer<Machine>::Serialize(FullMachine(), target)) << target;
    }
    // One error for each of the three targets, so a failed write is logged once and not again by
    // an outer layer.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(plainFile.string() + "/inside.xml: not written"));
    EXPECT_EQ(ReadWholeFile(plainFile), "keep");
    // A missing parent folder is not created on the way to a failed write.
    EXPECT_FALSE(fs::exists(tmp.path() / "missing"));
}

TEST(XmlValues, ParseTheWholeTextOrNothing) {
    struct IntRow {
        const char* text;
        std::int32_t value;
        XmlValueError error;
    };
    // Space around the number is dropped but "4 2" is refused, and one sign is allowed but not
    // two. The last value that fits, -2147483648, is taken, while 2147483648 is one too many. Each
    // refused row expects the value 0.
    for (const IntRow& row : {IntRow{" 42\n", 42, XmlValueError::None}, IntRow{"+7", 7, XmlValueError::None},
                              IntRow{"-2147483648", std::numeric_limits<std::int32_t>::min(), XmlValueError::None},
                              IntRow{"2147483648", 0, XmlValueError::OutOfRange},
                              IntRow{"4 2", 0, XmlValueError::NotANumber}, IntRow{"+-1", 0, XmlValueError::NotANumber},
                              IntRow{"+", 0, XmlValueError::NotANumber}, IntRow{"1.0", 0, XmlValueError::NotANumber}}) {
        XmlInt32 parsed = ParseXmlInt32(row.text);
        EXPECT_EQ(parsed.error, row.error) << row.text;
        EXPECT_EQ(parsed.value, row.value) << row.text;
    }
    struct FloatRow {
        const char* text;
        float value;
        XmlValueError error;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 1e-50 is smaller than the least subnormal float (about 1.4e-45), so it is refused as out of
    // range and not quietly read as 0, whereas FullMachine's 1e-40 is accepted. A C++ suffix, as
    // in "1.5f", makes the text no number.
    for (const FloatRow& row :
         {FloatRow{"1.5", 1.5f, XmlValueError::None}, FloatRow{"-2E3", -2000.0f, XmlValueError::None},
          FloatRow{"INF", inf, XmlValueError::None}, FloatRow{"-INF", -inf, XmlValueError::None},
          FloatRow{"1e39", 0, XmlValueError::OutOfRange}, FloatRow{"1e-50", 0, XmlValueError::OutOfRange},
          FloatRow{"1.5f", 0, XmlValueError::NotANumber}, FloatRow{"", 0, XmlValueError::NotANumber}}) {
        XmlFloat parsed = ParseXmlFloat(row.text);
        EXPECT_EQ(parsed.error, row.error) << row.text;
        EXPECT_EQ(parsed.value, row.value) << row.text;
    }
    // NaN stays out of the table because EXPECT_EQ on the value would fail for it.
    EXPECT_TRUE(std::isnan(ParseXmlFloat("NaN").value));
    EXPECT_EQ(ParseXmlBool(" true "), true);
    // The result is an optional: an empty one would not equal false, so this proves that "0" was
    // understood.
    EXPECT_EQ(ParseXmlBool("0"), false);
    EXPECT_EQ(ParseXmlBool("True"), std::nullopt);
    EXPECT_EQ(ParseXmlFloat(FormatXmlFloat(0.1f)).value, 0.1f);
}

}  // namespace
}  // namespace ew
