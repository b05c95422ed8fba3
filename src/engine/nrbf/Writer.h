// Encodes a Graph as an [MS-NRBF] stream laid out the way the platform's BinaryFormatter (as
// observed with Mono 6.8) lays out the same graph: header with root id 1, objects in first-seen
// order at top level, strings inline at first use, value types inline with negative ids, class
// metadata written with the first instance (member types from the runtime class of that
// instance's values where the member asks for it) and by class id afterwards, libraries just
// before the first record that needs them, and the same id numbering, including the id the
// platform's id generator spends whenever a known object other than the last one it looked up
// is referenced again.
#pragma once

#include "engine/nrbf/Graph.h"

#include <cstdint>
#include <vector>

namespace ew::nrbf {

std::vector<uint8_t> Encode(const Graph& graph);
// Appends to `out` (cleared first); lets a caller keep one buffer across saves.
void EncodeInto(const Graph& graph, std::vector<uint8_t>& out);

}  // namespace ew::nrbf
