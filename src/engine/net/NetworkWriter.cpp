// Encoding of the wire rules described in NetworkWriter.h.
#include "engine/net/NetworkWriter.h"

#include <bit>
#include <cstring>

namespace ew::net {

// Appends values to bytes_ in the order of the calls, lowest byte first. Nothing marks a value's
// type or place, so a reader has to make the matching calls in the same order.
void NetworkWriter::WriteUInt16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void NetworkWriter::WriteUInt32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void NetworkWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void NetworkWriter::WritePackedUInt32(std::uint32_t value) {
    // 300 is written as AC 02: the low seven bits, 0x2C, with the high bit set, then 300 >> 7 = 2.
    // Zero skips the loop and takes one byte.
    while (value >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void NetworkWriter::WriteString(std::string_view text) {
    WritePackedUInt32(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NetworkWriter::WriteVector3(const Vector3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void NetworkWriter::WriteBytes(std::span<const std::uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

void NetworkWriter::WriteBlock(const NetworkWriter& inner) {
    // The length goes first, so inner has to be complete by now; later writes to it do not reach
    // this copy.
    WritePackedUInt32(static_cast<std::uint32_t>(inner.size()));
    WriteBytes(inner.span());
}

}  // namespace ew::net
