// Text form of Vector3Int.
#include "world/Vector3Int.h"

#include <cstdio>

namespace ew {

std::string Vector3Int::ToString() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d)", static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
    return buf;
}

}  // namespace ew
