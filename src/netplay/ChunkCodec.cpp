// Chunk and block encoding for the network (see ChunkCodec.h).
#include "netplay/ChunkCodec.h"

#include <exception>
#include <unordered_map>

#include "persistence/Save.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"

namespace ew::netplay {

using MoxVoxel::Chunk;

// Each run goes out as its length, then its entry number. Deserialize reads the fields in this
// same order, so the two must change together.
void ChunkDataMsg::Serialize(net::NetworkWriter& w) const {
    WritePos(w, origin);
    WriteByteString(w, blocks);
    w.WritePackedUInt32(static_cast<std::uint32_t>(runs.size()));
    for (const Run& run : runs) {
        w.WritePackedUInt32(run.length);
        w.WritePackedUInt32(run.entry);
    }
}

// Rebuilds the message and checks the runs as they arrive. Each run covers at least one cell, so a
// chunk never needs more than kCellCount runs, and that bounds the count. Whether an entry number
// names a real block is only checked in FillChunk, once the blocks are decoded.
void ChunkDataMsg::Deserialize(net::NetworkReader& r) {
    origin = ReadPos(r);
    blocks = ReadByteString(r);
    std::uint32_t n = r.ReadCount(Chunk::kCellCount);
    runs.clear();
    // Held in 64 bits so that the sum can't wrap: in 32 bits, lengths 1 and 4294967295 would add
    // up to 0 and pass the limit below.
    std::uint64_t cells = 0;
    for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
        Run run;
        run.length = r.ReadPackedUInt32();
        run.entry = r.ReadPackedUInt32();
        cells += run.length;
        if (run.length == 0 || cells > Chunk::kCellCount)
            return r.Fail("chunk runs do not fit the chunk");
        runs.push_back(run);
    }
    if (r.ok() && cells != Chunk::kCellCount)
        r.Fail("chunk runs cover " + std::to_string(cells) + " cells");
}

std::vector<std::uint8_t> EncodeBlocks(const std::vector<BlockRef>& blocks) {
    Save save;
    save.blocks.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        save.blocks.emplace_back(WorldPos(static_cast<std::int32_t>(i), 0, 0), blocks[i]);
    std::vector<std::uint8_t> bytes = Serialization::EncodeSave(save);
    // the blocks stay where they are: only the list goes
    save.blocks.clear();
    return bytes;
}

bool DecodeBlocks(std::span<const std::uint8_t> bytes, std::size_t maxBlocks, std::vector<BlockRef>& out,
                  std::string& error) {
    // Emptied before anything can fail, so a caller that gets false holds no blocks from an
    // earlier call.
    out.clear();
    std::shared_ptr<Save> save;
    try {
        save = Serialization::DecodeSave(bytes);
    } catch (const std::exception& e) {
        error = std::string("blocks do not decode: ") + e.what();
        return false;
    }
    if (!save) {
        error = "blocks do not decode";
        return false;
    }
    // The bytes can hold a whole Save, so one with creatures is refused along with one that has
    // too many blocks. The loop then requires entry i to hold a block and be keyed (i, 0, 0).
    bool good = save->creatures.empty() && save->blocks.size() <= maxBlocks;
    for (std::size_t i = 0; good && i < save->blocks.size(); ++i) {
        const auto& [key, block] = save->blocks[i];
        good = block && key == WorldPos(static_cast<std::int32_t>(i), 0, 0);
    }
    if (!good) {
        error = "the blocks are not a list of at most " + std::to_string(maxBlocks) + " blocks";
        Serialization::ReleaseSave(*save);
        return false;
    }
    for (auto& entry : save->blocks)
        out.push_back(std::move(entry.second));
    save->blocks.clear();
    return true;
}

// Turns the cells into runs over a list of distinct blocks. Entry 0 is an empty cell and entry n
// is block n - 1 of the list. Cells empty, empty, A, A, B, A give the blocks A, B and the runs
// (length 2, entry 0), (2, 1), (1, 2), (1, 1).
ChunkDataMsg EncodeChunk(const Chunk& chunk) {
    ChunkDataMsg m;
    m.origin = chunk.worldPos;
    std::vector<BlockRef> distinct;
    // Blocks are told apart by address, not by content: two equal but separate objects stay two
    // entries, and one shared object stays shared on the other side.
    std::unordered_map<const Block*, std::uint32_t> entryOf;
    ChunkDataMsg::Run run;
    for (int i = 0; i < Chunk::kCellCount; ++i) {
        // z runs fastest, then y, then x, so index chunkSizeZ is the cell (0, 1, 0). FillChunk
        // must unfold the index in the same way.
        const int x = i / (Chunk::chunkSizeY * Chunk::chunkSizeZ);
        const int y = i / Chunk::chunkSizeZ % Chunk::chunkSizeY;
        const int z = i % Chunk::chunkSizeZ;
        const BlockRef& b = chunk.Cell(x, y, z);
        std::uint32_t entry = 0;
        if (b) {
            auto [it, added] = entryOf.emplace(b.get(), static_cast<std::uint32_t>(distinct.size() + 1));
            if (added)
                distinct.push_back(b);
            entry = it->second;
        }
        if (run.length > 0 && run.entry != entry) {
            m.runs.push_back(run);
            run.length = 0;
        }
        run.entry = entry;
        ++run.length;
    }
    // The loop stores a run only when the entry changes, so the last one is still open here.
    m.runs.push_back(run);
    m.blocks = EncodeBlocks(distinct);
    return m;
}

// Everything that can fail is checked before the first write to the chunk, which is what leaves it
// empty when the result is false.
bool FillChunk(Chunk& chunk, const ChunkDataMsg& message, std::string& error) {
    std::vector<BlockRef> blocks;
    if (!DecodeBlocks(message.blocks, Chunk::kCellCount, blocks, error))
        return false;
    // how many cells each entry fills: entries of several cells become shared objects
    std::vector<std::uint32_t> uses(blocks.size() + 1, 0);
    std::uint64_t cells = 0;
    for (const auto& run : message.runs) {
        if (run.entry > blocks.size()) {
            error = "a run names block " + std::to_string(run.entry) + " of " + std::to_string(blocks.size());
            return false;
        }
        uses[run.entry] += run.length;
        cells += run.length;
    }
    // An exact sum also keeps the index i below kCellCount in the writing loop.
    if (cells != Chunk::kCellCount) {
        error = "chunk runs cover " + std::to_string(cells) + " cells";
        return false;
    }
    // 0 means that the entry has no shared kind, so a kind from ShareKind has to be nonzero to be
    // used. Once the slots run out, the remaining repeated entries are written cell by cell with
    // the same reference.
    std::vector<std::uint16_t> sharedKind(blocks.size() + 1, 0);
    int slot = 0;
    for (std::size_t e = 1; e <= blocks.size() && slot < Chunk::kSharedSlots; ++e) {
        if (uses[e] > 1)
            sharedKind[e] = chunk.ShareKind(slot++, blocks[e - 1]);
    }
    int i = 0;
    for (const auto& run : message.runs) {
        for (std::uint32_t n = 0; n < run.length; ++n, ++i) {
            // An empty cell is skipped, not cleared, which is why the chunk must start empty. The
            // index still moves on, because ++i stands in the loop header.
            if (run.entry == 0)
                continue;
            const int x = i / (Chunk::chunkSizeY * Chunk::chunkSizeZ);
            const int y = i / Chunk::chunkSizeZ % Chunk::chunkSizeY;
            const int z = i % Chunk::chunkSizeZ;
            if (sharedKind[run.entry] != 0) {
                chunk.PutKindAt(i, sharedKind[run.entry], false);
            } else {
                chunk.Cell(x, y, z) = blocks[run.entry - 1];
            }
            chunk.RaiseHeight(x, y, z);
        }
    }
    chunk.SetBlocksUnmodified();
    chunk.update = true;
    return true;
}

}  // namespace ew::netplay
