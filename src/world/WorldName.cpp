// Validation of world names (they become folder names).
#include "world/WorldName.h"

namespace ew {

// Checks a world name and returns the first problem found: emptiness, then length, then
// characters. IsSafeWorldName only tests that result for emptiness, so both share one set of
// rules. The explicit ranges ignore the locale, and bytes of non-ASCII letters fail.
std::string WorldNameProblem(std::string_view name) {
    if (name.empty()) return "the world name is empty";
    if (name.size() > kMaxWorldNameLength) {
        return "the world name is longer than " + std::to_string(kMaxWorldNameLength) + " characters";
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return "the world name '" + std::string(name) +
                   "' may only hold letters, digits, '-' and '_' (it becomes a folder name)";
        }
    }
    return "";
}

bool IsSafeWorldName(std::string_view name) { return WorldNameProblem(name).empty(); }

}  // namespace ew
