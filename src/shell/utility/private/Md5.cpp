// MD5 as RFC 1321 describes it: 64-byte blocks, four rounds of sixteen steps.
#include "shell/utility/private/Md5.h"

#include <cmath>
#include <cstring>

namespace shell_detail {
namespace {

// Left-rotation for each of the 64 steps, in rows of one round each. The values lie between 4 and
// 23, which Rotl relies on.
constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// T[i] = floor(2^32 * |sin(i + 1)|), computed once.
struct SineTable {
    // The angle is in radians, and a double's 53-bit mantissa is wide enough for the 32 bits kept
    // here.
    std::uint32_t t[64];
    SineTable() {
        for (int i = 0; i < 64; ++i) t[i] = static_cast<std::uint32_t>(std::floor(4294967296.0 * std::fabs(std::sin(i + 1.0))));
    }
};

// c must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
std::uint32_t Rotl(std::uint32_t x, std::uint32_t c) { return (x << c) | (x >> (32 - c)); }

// Mixes one 64-byte block at p into state; the caller must have 64 readable bytes there.
void Block(std::uint32_t state[4], const std::uint8_t* p, const SineTable& sine) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Words are put together byte by byte, low byte first, so the result does not depend on
        // the machine's byte order or on the alignment of p.
        m[i] = static_cast<std::uint32_t>(p[i * 4]) | (static_cast<std::uint32_t>(p[i * 4 + 1]) << 8) |
               (static_cast<std::uint32_t>(p[i * 4 + 2]) << 16) | (static_cast<std::uint32_t>(p[i * 4 + 3]) << 24);
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round reads all sixteen words in its own order: this one starts at word 1 (81 %
            // 16), the third at word 5 (101 % 16), the last at word 0 (336 % 16).
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        std::uint32_t next = b + Rotl(a + f + sine.t[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the old state, not stored over it, which chains the blocks
    // together.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view bytes) {
    static const SineTable sine;
    std::uint32_t state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t whole = n / 64 * 64;
    for (std::size_t off = 0; off < whole; off += 64) Block(state, data + off, sine);

    // Padding: 0x80, zeros to 56 mod 64, then the bit length, little-endian.
    std::uint8_t tail[128] = {};
    std::size_t rest = n - whole;
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (rest) std::memcpy(tail, data + whole, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes must fit behind the rest. With 55 bytes left they just
    // fill one block; with 56 a second one is needed.
    std::size_t tailLen = rest < 56 ? 64 : 128;
    std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    for (int i = 0; i < 8; ++i) tail[tailLen - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t off = 0; off < tailLen; off += 64) Block(state, tail + off, sine);

    std::array<std::uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) digest[static_cast<std::size_t>(i * 4 + k)] = static_cast<std::uint8_t>(state[i] >> (8 * k));
    }
    return digest;
}

}  // namespace shell_detail
