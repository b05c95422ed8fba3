// The wire form of the writer and the bounds of the reader: exact bytes for each kind of value,
// round trips across the edges of each encoding, and every refusal of hostile input leaving the
// reader failed with its reason rather than reading past the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace ew::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each row runs one writer call and compares the whole output, so an extra or missing byte fails
// as well as a wrong one. A change in any of these bytes means the two ends of a connection no
// longer agree on the format.
TEST(WireTest, EachValueHasItsExactBytes) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert.
        void (*write)(NetworkWriter&);
        Bytes bytes;
    };
    // Packed integers go out seven bits at a time, lowest group first, with the top bit set on
    // every byte but the last. 300 is 2 * 128 + 44, so it becomes 44 | 0x80 = 0xAC and then 0x02.
    // Three bytes hold 21 bits, which makes 2^21 the first value to need four.
    const Case cases[] = {
        {"false", [](NetworkWriter& w) { w.WriteBool(false); }, {0}},
        {"true", [](NetworkWriter& w) { w.WriteBool(true); }, {1}},
        {"uint16 little-endian", [](NetworkWriter& w) { w.WriteUInt16(0x1234); }, {0x34, 0x12}},
        {"float 1.0", [](NetworkWriter& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"float -2.5", [](NetworkWriter& w) { w.WriteFloat(-2.5f); }, {0x00, 0x00, 0x20, 0xC0}},
        {"packed 0", [](NetworkWriter& w) { w.WritePackedUInt32(0); }, {0x00}},
        {"packed 127", [](NetworkWriter& w) { w.WritePackedUInt32(127); }, {0x7F}},
        {"packed 128", [](NetworkWriter& w) { w.WritePackedUInt32(128); }, {0x80, 0x01}},
        {"packed 300", [](NetworkWriter& w) { w.WritePackedUInt32(300); }, {0xAC, 0x02}},
        {"packed 2^21", [](NetworkWriter& w) { w.WritePackedUInt32(1u << 21); }, {0x80, 0x80, 0x80, 0x01}},
        {"packed max", [](NetworkWriter& w) { w.WritePackedUInt32(0xFFFFFFFFu); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"empty text", [](NetworkWriter& w) { w.WriteString(""); }, {0x00}},
        {"text is its byte length then UTF-8",
         [](NetworkWriter& w) { w.WriteString("h\xC3\xA9"); },
         {0x03, 'h', 0xC3, 0xA9}},
        {"vector x y z",
         [](NetworkWriter& w) { w.WriteVector3(Vector3(1, 0, -2.5f)); },
         {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0x00, 0x00, 0x20, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each row keeps the bytes of earlier rows out of the comparison.
        NetworkWriter w;
        c.write(w);
        EXPECT_EQ(w.bytes(), c.bytes);
    }
}

TEST(WireTest, ValuesReadBackAcrossTheEdgesOfTheirEncodings) {
    NetworkWriter w;
    // The pairs stand on both sides of 2^7, 2^14, 2^21 and 2^28, where the encoding grows by a
    // byte; the last value uses all 32 bits and takes five.
    const std::uint32_t packed[] = {0, 1, 127, 128, 16383, 16384, 2097151, 2097152, 268435455, 268435456, 0xFFFFFFFFu};
    // 1e-45f rounds to the smallest subnormal, while min() is the smallest normal value, so a
    // writer or reader that flushed subnormals to zero would fail here.
    const float floats[] = {0.0f,
                            -0.0f,
                            1e-45f,
                            -3.5f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min()};
    // These include characters of three and four UTF-8 bytes and a text whose length prefix needs
    // two bytes. The reader below takes its default limits, so a default string limit under 4096
    // would fail this test.
    const std::string texts[] = {"", "a", "Ember\xE2\x80\x94wild \xF0\x9F\x90\x89", std::string(4096, 'x')};
    for (std::uint32_t v : packed)
        w.WritePackedUInt32(v);
    for (float f : floats)
        w.WriteFloat(f);
    for (const std::string& t : texts)
        w.WriteString(t);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteVector3(Vector3(-1234.5f, 0.25f, 1e30f));
    w.WriteUInt16(0xFFFF);

    // The bytes carry no type tags, so the reads must follow the order of the writes exactly.
    NetworkReader r(w.span());
    for (std::uint32_t v : packed)
        EXPECT_EQ(r.ReadPackedUInt32(), v);
    for (float f : floats) {
        float got = r.ReadFloat();
        EXPECT_EQ(got, f);
        // -0.0f compares equal to 0.0f, so the equality above would not notice a lost sign.
        EXPECT_EQ(std::signbit(got), std::signbit(f));
    }
    for (const std::string& t : texts)
        EXPECT_EQ(r.ReadString(), t);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadVector3(), Vector3(-1234.5f, 0.25f, 1e30f));
    EXPECT_EQ(r.ReadUInt16(), 0xFFFF);
    // A failed reader goes on returning zeros, so the state is checked as well as the values;
    // atEnd shows that the reads used up exactly what was written.
    EXPECT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r.atEnd());
}

TEST(WireTest, BlocksBoundWhatAPartMayRead) {
    NetworkWriter inner;
    inner.WriteString("abc");
    NetworkWriter w;
    w.WriteBlock(inner);
    w.WriteBool(true);

    NetworkReader r(w.span());
    // The outer reader steps over the whole block here, so what follows can be read however the
    // block's own reader fares.
    NetworkReader block = r.ReadBlock();
    EXPECT_EQ(block.ReadString(), "abc");
    EXPECT_TRUE(block.atEnd());
    block.ReadByte();  // past the block's end, though the message goes on
    EXPECT_FALSE(block.ok());
    // The block's failure stays with its own reader: the outer one still finds the bool behind the
    // block and ends ok.
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ok() && r.atEnd());
}

// One read call on a short input, with a fragment that the error text must contain; the full
// wording is left free.
struct Hostile {
    const char* what;
    Bytes bytes;
    void (*read)(NetworkReader&);
    const char* reason;
};

TEST(WireTest, HostileInputFailsTheReaderWithItsReason) {
    // Small limits let a nine-byte text and a count of 11 go over them with only a few bytes of
    // input.
    NetLimits limits;
    limits.maxStringLength = 8;
    limits.maxCount = 10;
    // The fifth byte of a packed integer supplies bits 28 to 31, so only its low four bits fit:
    // 0x0F is the largest allowed and 0x10 would be bit 32. A count must pass three bounds: the
    // caller's, maxCount and the bytes left. 11 is refused under ReadCount(100) because maxCount
    // is 10, and 9 passes both bounds but has only two bytes behind it.
    const Hostile cases[] = {
        {"nothing to read", {}, [](NetworkReader& r) { r.ReadByte(); }, "truncated"},
        {"half a uint16", {0x01}, [](NetworkReader& r) { r.ReadUInt16(); }, "truncated"},
        {"three bytes of a float", {0, 0, 0x80}, [](NetworkReader& r) { r.ReadFloat(); }, "truncated"},
        {"packed integer cut off", {0x80, 0x80}, [](NetworkReader& r) { r.ReadPackedUInt32(); }, "truncated"},
        {"packed integer of six bytes",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         [](NetworkReader& r) { r.ReadPackedUInt32(); },
         "above 32 bits"},
        {"packed integer above 32 bits",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x10},
         [](NetworkReader& r) { r.ReadPackedUInt32(); },
         "above 32 bits"},
        {"text longer than the limit",
         {9, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
         [](NetworkReader& r) { r.ReadString(); },
         "exceeds the limit"},
        {"text of a huge length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'},
         [](NetworkReader& r) { r.ReadString(); },
         "exceeds the limit"},
        {"text cut off", {5, 'a', 'b'}, [](NetworkReader& r) { r.ReadString(); }, "truncated"},
        {"text not UTF-8", {2, 0xC3, 0x28}, [](NetworkReader& r) { r.ReadString(); }, "UTF-8"},
        {"NaN", {0x00, 0x00, 0xC0, 0x7F}, [](NetworkReader& r) { r.ReadFloat(); }, "not finite"},
        {"infinity", {0x00, 0x00, 0x80, 0x7F}, [](NetworkReader& r) { r.ReadFloat(); }, "not finite"},
        {"negative infinity in a vector",
         {0, 0, 0, 0, 0x00, 0x00, 0x80, 0xFF, 0, 0, 0, 0},
         [](NetworkReader& r) { r.ReadVector3(); },
         "not finite"},
        {"boolean 2", {2}, [](NetworkReader& r) { r.ReadBool(); }, "neither 0 nor 1"},
        {"count above its bound", {5, 1, 1, 1, 1, 1}, [](NetworkReader& r) { r.ReadCount(4); }, "exceeds the limit"},
        {"count above the limits",
         {11, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         [](NetworkReader& r) { r.ReadCount(100); },
         "exceeds the limit"},
        {"count above the bytes left", {9, 1, 1}, [](NetworkReader& r) { r.ReadCount(10); }, "bytes left"},
        {"block longer than the message", {0x10, 1, 2}, [](NetworkReader& r) { r.ReadBlock(); }, "bytes left"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkReader r(c.bytes, limits);
        c.read(r);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
        // Failure also drops the unread input: the count of 5 refused above leaves five bytes
        // behind it, yet remaining() is 0.
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(WireTest, AFailedReaderReadsZerosAndKeepsTheFirstReason) {
    // After the bad first byte come a valid true, the text "hello" and 1.0f, so the zeros and
    // empty values below can only come from the failure.
    const Bytes bytes = {2, 1, 0x05, 'h', 'e', 'l', 'l', 'o', 0x00, 0x00, 0x80, 0x3F};
    NetworkReader r(bytes);
    EXPECT_FALSE(r.ReadBool());  // byte 2
    // Kept as a copy, so that a later change to the reader's own text would show in the last
    // check.
    std::string first = r.error();
    EXPECT_FALSE(r.ReadBool());  // the 1 after it is not read any more
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadFloat(), 0.0f);
    EXPECT_EQ(r.ReadPackedUInt32(), 0u);
    EXPECT_TRUE(r.ReadBlock().atEnd());
    r.Fail("later");
    EXPECT_EQ(r.error(), first);
}

TEST(WireTest, EveryTruncationOfAMessageFailsCleanly) {
    NetworkWriter w;
    w.WriteString("name");
    w.WriteVector3(Vector3(1, 2, 3));
    w.WritePackedUInt32(100000);
    w.WriteBool(true);
    const Bytes& all = w.bytes();
    // The message has 5 + 12 + 3 + 1 = 21 bytes, so the cuts run from 0 to 20. The full length is
    // left out because it would be accepted.
    for (std::size_t cut = 0; cut < all.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The bytes past the cut are still in memory, so only the span's length can stop the
        // reader.
        NetworkReader r(std::span<const std::uint8_t>(all.data(), cut));
        r.ReadString();
        r.ReadVector3();
        r.ReadPackedUInt32();
        r.ReadBool();
        // One check at the end is enough, because a reader that has failed stays failed through
        // the later reads.
        EXPECT_FALSE(r.ok());
    }
}

}  // namespace
}  // namespace ew::net
