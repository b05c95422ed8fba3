// Renders any decoded Graph as JSON, for the save-file dump tool and for test diagnostics.
// Top-level records are listed in stream order; value-type records appear nested where they
// were written; references to objects print as {"$ref": id}; strings print as their text.
// Floats that JSON cannot hold print as the strings "NaN", "Infinity" and "-Infinity".
#pragma once

#include "engine/nrbf/Graph.h"

#include <string>

namespace ew::nrbf {

std::string RenderJson(const Graph& graph, bool pretty = true);

}  // namespace ew::nrbf
