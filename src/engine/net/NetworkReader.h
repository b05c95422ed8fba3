// The reader of network messages (wire rules in NetworkWriter.h). What it reads comes from
// another machine, so it trusts nothing: every read is bounded by the bytes left and by the
// limits below, and the first fault puts the reader into a failed state instead of throwing.
// After a fault every read returns a zero value, so a message's Deserialize may read all its
// fields and let the caller look at ok() once. The first fault's reason is kept for the log line.
//
// Refused: reading past the end, a packed integer longer than 5 bytes or above 32 bits, text
// longer than maxStringLength or not well-formed UTF-8, a float that is NaN or infinite (no
// position, clock or size of this engine may be one), a boolean byte other than 0 or 1, and a
// count above its bound or above the bytes left (every counted element takes at least a byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew::net {

struct NetLimits {
    std::size_t maxMessageSize = 64 * 1024;  // bytes of one message, its number included
    std::size_t maxStringLength = 4096;      // bytes of one text
    std::uint32_t maxCount = 4096;           // elements of one counted list
    std::uint32_t maxBehavioursPerObject = 64;
    // Messages one peer may send within one second of the engine's unscaled clock; above it the
    // peer is dropped as a flood.
    std::uint32_t maxMessagesPerSecond = 2000;
};

class NetworkReader {
public:
    explicit NetworkReader(std::span<const std::uint8_t> data, const NetLimits& limits = {});
    // A reader only borrows its bytes: a temporary buffer would be gone before the first read.
    explicit NetworkReader(std::vector<std::uint8_t>&&, const NetLimits& = {}) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t remaining() const { return ok() ? data_.size() - at_ : 0; }
    std::size_t position() const { return at_; }
    bool atEnd() const { return remaining() == 0; }
    const NetLimits& limits() const { return limits_; }

    std::uint8_t ReadByte();
    bool ReadBool();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    float ReadFloat();
    std::uint32_t ReadPackedUInt32();
    std::string ReadString();
    Vector3 ReadVector3();
    // A packed count, refused above `max`, above the limits' maxCount and above the bytes left.
    std::uint32_t ReadCount(std::uint32_t max);
    std::span<const std::uint8_t> ReadBytes(std::size_t count);
    // A block (see NetworkWriter::WriteBlock) as a reader of its own with the same limits; an
    // empty reader when this one fails.
    NetworkReader ReadBlock();

    // Marks the reader failed (the first reason is kept); for checks a message makes itself,
    // such as an unknown name.
    void Fail(std::string reason);

private:
    bool Need(std::size_t count, const char* what);

    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    NetLimits limits_;
    std::string error_;
};

}  // namespace ew::net
