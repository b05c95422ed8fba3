// Blocks and chunks on the wire. Blocks are encoded as a persistence Save whose entries are keyed
// (0, 0, 0), (1, 0, 0)... in list order, so every block kind the save files know travels with its
// state (colours, facing, a fire's covered block) and the reading side runs the same checks the
// save files get. A chunk is its distinct blocks and the runs of its cells (Protocol.h): a chunk
// of generated terrain shares a score of objects over its 7,000 cells, so it takes a few
// kilobytes; the copy shares them the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "netplay/Protocol.h"
#include "world/Block.h"

namespace ew {
namespace MoxVoxel {
class Chunk;
}

namespace netplay {

std::vector<std::uint8_t> EncodeBlocks(const std::vector<BlockRef>& blocks);
// False, with the reason, for bytes that do not decode, a Save the game refuses, more than
// `maxBlocks` blocks, keys out of order or a missing block.
bool DecodeBlocks(std::span<const std::uint8_t> bytes, std::size_t maxBlocks, std::vector<BlockRef>& out,
                  std::string& error);

ChunkDataMsg EncodeChunk(const MoxVoxel::Chunk& chunk);
// Puts the received cells into `chunk`, which must be freshly made and empty. False, with the
// reason and the chunk left empty, when the runs do not cover the chunk exactly, name an entry
// that is not there, or the blocks do not decode.
bool FillChunk(MoxVoxel::Chunk& chunk, const ChunkDataMsg& message, std::string& error);

}  // namespace netplay
}  // namespace ew
