// Decoding of the wire rules, bounded as described in NetworkReader.h.
#include "engine/net/NetworkReader.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Utf8.h"

namespace ew::net {

// Decodes values from a borrowed byte span by moving at_ forward. Each read passes through Need,
// directly or by way of another read, so one bounds check and one failed state in error_ cover
// them all. ReadBytes and ReadBlock hand out views rather than copies, so the bytes must outlive
// those too.
NetworkReader::NetworkReader(std::span<const std::uint8_t> data, const NetLimits& limits)
    : data_(data), limits_(limits) {}

void NetworkReader::Fail(std::string reason) {
    if (!ok())
        return;
    // An empty error_ is what ok() takes for success, so an empty reason has to be replaced by
    // some text.
    error_ = reason.empty() ? std::string("failed") : std::move(reason);
}

bool NetworkReader::Need(std::size_t count, const char* what) {
    if (!ok())
        return false;
    // at_ stays at or below the size, so this subtraction cannot wrap, whereas at_ + count could
    // for a huge count.
    if (data_.size() - at_ < count) {
        Fail(std::string("truncated ") + what + " at byte " + std::to_string(at_));
        return false;
    }
    return true;
}

std::uint8_t NetworkReader::ReadByte() {
    if (!Need(1, "byte"))
        return 0;
    return data_[at_++];
}

bool NetworkReader::ReadBool() {
    if (!Need(1, "boolean"))
        return false;
    std::uint8_t b = data_[at_++];
    if (b > 1) {
        Fail("boolean byte " + std::to_string(b) + " is neither 0 nor 1");
        return false;
    }
    return b == 1;
}

std::uint16_t NetworkReader::ReadUInt16() {
    if (!Need(2, "16-bit integer"))
        return 0;
    std::uint16_t v = static_cast<std::uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
    return v;
}

std::uint32_t NetworkReader::ReadUInt32() {
    if (!Need(4, "32-bit integer"))
        return 0;
    std::uint32_t v = 0;
    // Lowest byte first. The cast comes before the shift because a plain byte would be promoted to
    // a signed int, and shifting by 24 could reach its sign bit.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
    at_ += 4;
    return v;
}

float NetworkReader::ReadFloat() {
    // Checked here as well so that the error names a float; ReadUInt32 then has its four bytes for
    // certain.
    if (!Need(4, "float"))
        return 0;
    float f = std::bit_cast<float>(ReadUInt32());
    if (!std::isfinite(f)) {
        Fail("float at byte " + std::to_string(at_ - 4) + " is not finite");
        return 0;
    }
    return f;
}

std::uint32_t NetworkReader::ReadPackedUInt32() {
    std::uint32_t value = 0;
    for (int group = 0; group < 5; ++group) {
        if (!Need(1, "packed integer"))
            return 0;
        std::uint8_t b = data_[at_++];
        // Four groups fill 28 bits, so the fifth byte may hold only 4 more and no continuation
        // bit. A shorter example: AC 02 gives 0x2C + (2 << 7) = 300.
        if (group == 4 && b > 0x0F) {
            Fail("packed integer above 32 bits");
            return 0;
        }
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
        if ((b & 0x80) == 0)
            return value;
    }
    return value;  // unreachable: the fifth byte has no continuation bit once checked above
}

std::string NetworkReader::ReadString() {
    std::uint32_t length = ReadPackedUInt32();
    if (!ok())
        return {};
    // Refused before the string is allocated, so a claimed length alone cannot cost memory.
    if (length > limits_.maxStringLength) {
        Fail("text of " + std::to_string(length) + " bytes exceeds the limit of " +
             std::to_string(limits_.maxStringLength));
        return {};
    }
    if (!Need(length, "text"))
        return {};
    std::string text(reinterpret_cast<const char*>(data_.data() + at_), length);
    at_ += length;
    if (!utf8::IsValid(text)) {
        Fail("text is not well-formed UTF-8");
        return {};
    }
    return text;
}

Vector3 NetworkReader::ReadVector3() {
    // Separate statements fix the order x, y, z; C++ leaves the order of evaluating constructor
    // arguments in parentheses open.
    float x = ReadFloat();
    float y = ReadFloat();
    float z = ReadFloat();
    return ok() ? Vector3(x, y, z) : Vector3(0, 0, 0);
}

std::uint32_t NetworkReader::ReadCount(std::uint32_t max) {
    std::uint32_t count = ReadPackedUInt32();
    if (!ok())
        return 0;
    std::uint32_t bound = std::min(max, limits_.maxCount);
    if (count > bound) {
        Fail("count " + std::to_string(count) + " exceeds the limit of " + std::to_string(bound));
        return 0;
    }
    // With max 100 and 20 bytes left, a count of 21 is refused here, before the caller sizes or
    // loops over anything.
    if (count > remaining()) {
        Fail("count " + std::to_string(count) + " exceeds the " + std::to_string(remaining()) + " bytes left");
        return 0;
    }
    return count;
}

std::span<const std::uint8_t> NetworkReader::ReadBytes(std::size_t count) {
    if (!Need(count, "bytes"))
        return {};
    auto out = data_.subspan(at_, count);
    at_ += count;
    return out;
}

NetworkReader NetworkReader::ReadBlock() {
    std::uint32_t length = ReadPackedUInt32();
    if (ok() && length > remaining()) {
        Fail("block of " + std::to_string(length) + " bytes exceeds the " + std::to_string(remaining()) +
             " bytes left");
    }
    if (!ok()) {
        // The reader handed back is failed too. An empty one without an error would report ok()
        // and look like a valid block of length zero.
        NetworkReader failed(std::span<const std::uint8_t>{}, limits_);
        failed.Fail("inside a failed read");
        return failed;
    }
    // This reader is already past the block, so a fault inside the block changes neither its
    // position nor its ok(); the caller has to check both readers.
    return NetworkReader(ReadBytes(length), limits_);
}

}  // namespace ew::net
