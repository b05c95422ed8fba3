// The save-file tool behind emberwild-save:
//   dump FILE        prints the file's object graph as JSON (every stored member; references
//                    shown as {"$ref": id})
//   check WORLD_DIR  decodes every save file of a world folder and reports the ones that fail
// Exit codes: 0 all good, 1 a bad file (or one that cannot be read), 2 usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ew::tools {

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ew::tools
