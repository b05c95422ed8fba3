// The writer of network messages. Wire rules, shared with NetworkReader:
//   - fixed-size numbers are little-endian; a float is its IEEE 754 single-precision bit
//     pattern in four bytes; a boolean is one byte, 0 or 1;
//   - a packed unsigned 32-bit integer is written seven bits at a time, lowest group first, the
//     high bit of each byte set when another byte follows (1 to 5 bytes);
//   - text is UTF-8: its length in bytes as a packed integer, then the bytes (no terminator);
//   - a 3-vector is three floats, x, y, z;
//   - a block is a packed byte length followed by that many bytes, so a reader can skip or
//     bound the part of a message one component owns.
// The writer never fails; what is too long for a peer's limits is the reader's to refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew::net {

class NetworkWriter {
public:
    void WriteByte(std::uint8_t value) { bytes_.push_back(value); }
    void WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteFloat(float value);
    void WritePackedUInt32(std::uint32_t value);
    void WriteString(std::string_view text);
    void WriteVector3(const Vector3& v);
    void WriteBytes(std::span<const std::uint8_t> data);
    // A block: the packed length of `inner`, then its bytes.
    void WriteBlock(const NetworkWriter& inner);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::span<const std::uint8_t> span() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace ew::net
