// Broken and hostile streams: each must give a clear error, never a crash or a runaway
// allocation. Run under the sanitizer build as well.
#include "SampleModel.h"

#include "engine/nrbf/Reader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ew::nrbf {
namespace {

using namespace sample;

// A valid stream to damage, holding both blocks and a creature. The creature's name takes three
// UTF-8 bytes, so some cuts fall inside a character.
std::vector<uint8_t> SampleBytes() {
    Save s = MakeChunkSave(14);
    auto c = std::make_shared<Creature>();
    c->CreatureName = "龙";
    s.creatures = {{{1, 1, 1}, c}};
    return SampleMap().Serialize(s);
}

// Decodes and maps; returns the error text, or "" when the stream was accepted.
std::string TryRead(const std::vector<uint8_t>& bytes) {
    // Only the two documented error types count as a refusal. Anything else, such as
    // std::bad_alloc from an oversized length, escapes and fails the calling test.
    try {
        SampleMap().Deserialize<Save>(bytes);
        return "";
    } catch (const FormatError& e) {
        return e.what();
    } catch (const MappingError& e) {
        return e.what();
    }
}

// Writes in the host's byte order, which must be little-endian to match the format. The caller
// makes sure that four bytes exist at the position.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

std::vector<uint8_t> Header(int32_t root = 1) {
    // The record type is at byte 0, the root id at 1, the header id -1 at 5, the major version at
    // 9 and the minor version at 13. That makes 17 bytes, so the first record a case appends
    // starts at byte 17, and the offsets expected below count from there.
    std::vector<uint8_t> b = {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    PutI32(b, 1, root);
    return b;
}

TEST(NrbfHostile, EveryTruncationIsAnError) {
    std::vector<uint8_t> full = SampleBytes();
    // If the whole stream were refused, every cut below would pass without proving anything.
    ASSERT_EQ(TryRead(full), "");
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(TryRead(cut), "") << "accepted a stream cut at " << n;
    }
}

TEST(NrbfHostile, FlippedBytesNeverCrash) {
    std::vector<uint8_t> full = SampleBytes();
    for (size_t i = 0; i < full.size(); ++i) {
        // The masks change the lowest bit, the highest bit and all bits, so a count or length
        // moves by one, jumps far, or turns into its complement.
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = full;
            bad[i] ^= mask;
            TryRead(bad);  // may be accepted (a flipped float) or refused; must not crash
        }
    }
}

TEST(NrbfHostile, ErrorsNameTheOffsetAndTheProblem) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    std::vector<Case> cases;
    {
        auto b = Header();
        // The record type is at byte 17 and the id at 18 to 21, so the length starts at 22, the
        // offset in the error.
        b.insert(b.end(), {6, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'x', 11});  // string of length 2^31-1
        cases.push_back({"huge string length", b, "byte 22: string length 2147483647 exceeds the remaining data"});
    }
    {
        auto b = Header();
        b.insert(b.end(), {15, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 8, 11});  // int[] of 2^31-1 elements
        cases.push_back({"huge array", b, "unexpected end of data"});
    }
    {
        auto b = Header();
        // A run of nulls claims billions of elements in five bytes, so comparing the count with
        // the remaining data cannot bound it; a limit on the graph's size has to.
        b.insert(b.end(), {16, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 14, 0xFF, 0xFF, 0xFF, 0x7F, 11});  // nulls
        cases.push_back({"huge null run", b, "object graph too large for its input size"});
    }
    {
        auto b = Header();
        // The array's type, id and length fill bytes 17 to 25, which puts the reference at 26.
        b.insert(b.end(), {16, 1, 0, 0, 0, 1, 0, 0, 0, 9, 5, 0, 0, 0, 11});  // reference to id 5
        cases.push_back({"undefined id", b, "byte 26: reference to undefined object id 5"});
    }
    {
        auto b = Header(7);
        b.insert(b.end(), {16, 1, 0, 0, 0, 0, 0, 0, 0, 11});
        cases.push_back({"undefined root", b, "root object id 7 is never defined"});
    }
    {
        auto b = Header();
        // MessageEnd is at byte 26, so the extra zero is at 27.
        b.insert(b.end(), {16, 1, 0, 0, 0, 0, 0, 0, 0, 11, 0});
        cases.push_back({"trailing bytes", b, "byte 27: 1 trailing bytes after MessageEnd"});
    }
    {
        auto b = Header();
        b.insert(b.end(), {1, 1, 0, 0, 0, 9, 0, 0, 0, 11});
        cases.push_back({"undefined class id", b, "ClassWithId refers to undefined class id 9"});
    }
    {
        // A value-type record (id -2) whose only member refers back to itself.
        auto b = Header();
        b.insert(b.end(), {12, 3, 0, 0, 0, 1, 'L'});
        b.insert(b.end(), {16, 1, 0, 0, 0, 1, 0, 0, 0});
        b.insert(b.end(), {5, 0xFE, 0xFF, 0xFF, 0xFF, 1, 'V', 1, 0, 0, 0, 1, 'm', 2, 3, 0, 0, 0});
        b.insert(b.end(), {9, 0xFE, 0xFF, 0xFF, 0xFF, 11});
        cases.push_back({"value-type cycle", b, "reference cycle through value type record id -2"});
    }
    {
        // Records nested deeper than the limit: a chain of value types, each inside the last.
        auto b = Header();
        b.insert(b.end(), {12, 2, 0, 0, 0, 1, 'L'});
        for (int i = 0; i < 100; ++i) {
            b.push_back(i == 0 ? 5 : 5);
            // Ids must not repeat: the first record is the root, 1, and the others run from -11 to
            // -109, negative as for value types.
            int32_t id = i == 0 ? 1 : -(i + 10);
            uint8_t idb[4];
            std::memcpy(idb, &id, 4);
            b.insert(b.end(), idb, idb + 4);
            // The single member is declared as Object and its value is whatever record comes next,
            // which is how each round nests one level deeper.
            b.insert(b.end(), {1, 'N', 1, 0, 0, 0, 1, 'm', 2, 2, 0, 0, 0});
        }
        // A null fills the innermost member and MessageEnd closes the stream, so depth is the only
        // thing left to refuse.
        b.push_back(10);
        b.push_back(11);
        cases.push_back({"deep nesting", b, "records nested too deeply"});
    }
    {
        auto b = Header();
        // Byte 9 is the low byte of the major version, so 1.0 becomes 2.0.
        b[9] = 2;
        cases.push_back({"version", b, "byte 9: unsupported format version 2.0"});
    }
    {
        auto b = Header();
        // 0xC0 0x80 spells NUL in two bytes where one is enough, which UTF-8 forbids.
        b.insert(b.end(), {6, 1, 0, 0, 0, 2, 0xC0, 0x80, 11});
        cases.push_back({"overlong UTF-8", b, "invalid UTF-8 in string"});
    }
    for (const Case& c : cases) {
        try {
            // Decodes without mapping, so these errors must come from the reader itself.
            Decode(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace ew::nrbf
