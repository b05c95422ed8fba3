// Loads the block models that terrain generation plants (trees, pine trees, grass tufts,
// seaweed) from text files under assets/models/, one model per file:
//
//     # an oak: comments start with '#'
//     size 5 7 5          width (x), height (y), depth (z)
//     key . empty         a character for empty cells ...
//     key B Bark          ... and one per block kind (BlockType names)
//     layer               one per height step, bottom (y = 0) first
//     .....               depth rows of width characters: the first row is the north edge
//     ..B..               (z = depth - 1), the last the south edge (z = 0); characters run
//     .....               west to east (x = 0 .. width - 1), like a map with north up
//
// Each group is a folder (trees, pine_trees, grass, seaweed); its files (*.model) are taken in
// file-name order, which matters: the last grass model is the rare fairy flower, the last two
// seaweed models are the rare ones with fish and seahorses. A file whose cells do not match its
// size (or that is otherwise malformed) is rejected with a message naming the file and line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/Structure.h"

namespace ew {

struct ModelParseResult {
    std::optional<Structure> model;
    std::string error;  // "file:line: what is wrong", empty on success
};

ModelParseResult ParseBlockModel(std::string_view text, const std::string& fileName);
ModelParseResult LoadBlockModelFile(const std::filesystem::path& file);

struct BlockModels {
    std::vector<Structure> Trees;
    std::vector<Structure> PineTrees;
    std::vector<Structure> Grass;
    std::vector<Structure> Seaweed;
    std::vector<std::string> errors;  // one line per rejected file or missing folder
};

// The folder of the models: an installed game's (PREFIX/share/emberwild/models beside
// PREFIX/bin), else the one the build ships them in (EW_ASSET_DIR/models).
std::filesystem::path DefaultModelsFolder();
// Loads every group; rejected files are left out and reported in `errors` (and logged).
BlockModels LoadBlockModels(const std::filesystem::path& modelsFolder = DefaultModelsFolder());

}  // namespace ew
