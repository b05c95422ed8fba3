// The save-file tool behind emberwild-save:
//   dump FILE        prints the file's object graph as JSON (every stored member; references
//                    shown as {"$ref": id})
//   check WORLD_DIR  checks every save file of a world folder as the game reads it: "ok", "BAD"
//                    with the reason the game sets it aside, "warn" for what the game leaves out
//                    of a file it loads; and lists the files the game never loads ("unused": a
//                    name that is no chunk origin), unfinished saves ("tmp") and set-aside files
// Exit codes: 0 all good, 1 a bad file (or one that cannot be read), 2 usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ew::tools {

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ew::tools
