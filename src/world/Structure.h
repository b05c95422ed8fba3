// A small block model for terrain generation (a tree, a grass tuft, a seaweed plant): a box of
// width x height x depth cells, each naming a block kind by its catalogue value (the BlockType of
// the blocks library) or kEmpty. Cells are laid out x fastest, then y, then z (CalcIndex).
// Models are data files loaded by world/gen/ModelLoader.h.
#pragma once

#include <string>
#include <vector>

namespace ew {

struct Structure {
    static constexpr int kEmpty = -1;

    std::string name;  // where it came from, for messages
    int width = 5;
    int height = 5;
    int depth = 5;
    std::vector<int> voxels;

    int CalcIndex(int x, int y, int z) const { return x + width * (y + height * z); }
    // The voxel array matches the size, and a one-wide model is one cell deep.
    bool IsValid() const {
        return width > 0 && height > 0 && depth > 0 &&
               voxels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                    static_cast<std::size_t>(depth) &&
               (width != 1 || depth == 1);
    }
};

}  // namespace ew
