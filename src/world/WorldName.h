// World names become folder names under the save folder, so only a single plain path segment is
// accepted: letters, digits, '-' and '_' (ASCII), 1 to 64 characters. Anything else (dots,
// slashes, spaces, an empty name) could point the saves somewhere else and is refused.
#pragma once

#include <string>
#include <string_view>

namespace ew {

inline constexpr std::size_t kMaxWorldNameLength = 64;

bool IsSafeWorldName(std::string_view name);
// Empty when the name is fine, otherwise a sentence saying what is wrong with it.
std::string WorldNameProblem(std::string_view name);

}  // namespace ew
