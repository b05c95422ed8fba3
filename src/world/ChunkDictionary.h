// The world's chunks by origin, enumerated in "dictionary order": insertion order, where a slot
// freed by a removal is reused by the next insertion (most recently freed first). That is the
// order in which SaveAll and the deletion pass visit chunks.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "world/WorldPos.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
}

class ChunkDictionary {
public:
    MoxVoxel::Chunk* Find(const WorldPos& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : slots_[it->second].second;
    }
    bool Contains(const WorldPos& key) const { return index_.count(key) != 0; }
    // Adds or replaces.
    void Set(const WorldPos& key, MoxVoxel::Chunk* chunk);
    bool Remove(const WorldPos& key);
    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    // Entries in dictionary order.
    std::vector<std::pair<WorldPos, MoxVoxel::Chunk*>> Entries() const;
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& slot : slots_) {
            if (slot.second) f(slot.first, slot.second);
        }
    }

private:
    std::vector<std::pair<WorldPos, MoxVoxel::Chunk*>> slots_;  // null chunk: a free slot
    std::vector<std::size_t> free_;
    std::unordered_map<WorldPos, std::size_t, WorldPosHash> index_;
};

}  // namespace ew
