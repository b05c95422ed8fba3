// Decodes an [MS-NRBF] stream into a generic Graph. Every length, count, id and type is checked;
// a hostile stream gives a FormatError naming the byte offset, never a crash, and the memory used
// stays proportional to the input size.
#pragma once

#include "engine/nrbf/Graph.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ew::nrbf {

struct ReadLimits {
    // Nesting of records written inline (value types inside value types inside ...).
    int maxDepth = 64;
    // Upper bound on member values plus array elements, per input byte (null runs can declare
    // many elements in a few bytes), plus a fixed allowance.
    size_t valuesPerByte = 16;
    size_t valuesAllowance = 1 << 16;
};

Graph Decode(std::span<const uint8_t> bytes, const ReadLimits& limits = {});
// Decodes into `out`, reusing its memory. On error `out` holds a partial graph.
void DecodeInto(std::span<const uint8_t> bytes, Graph& out, const ReadLimits& limits = {});

}  // namespace ew::nrbf
