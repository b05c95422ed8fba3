// Insertion-ordered chunk dictionary with slot reuse.
#include "world/ChunkDictionary.h"

namespace ew {

// Overwriting a present key keeps its slot, and so its place in the order. The chunk must not be
// null, because ForEach takes a null for a free slot.
void ChunkDictionary::Set(const WorldPos& key, MoxVoxel::Chunk* chunk) {
    if (auto it = index_.find(key); it != index_.end()) {
        slots_[it->second].second = chunk;
        return;
    }
    std::size_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
        slots_[slot] = {key, chunk};
    } else {
        slot = slots_.size();
        slots_.emplace_back(key, chunk);
    }
    index_.emplace(key, slot);
}

// Leaves a hole, so the slot numbers held in index_ for other keys stay valid.
bool ChunkDictionary::Remove(const WorldPos& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    slots_[it->second].second = nullptr;
    free_.push_back(it->second);
    index_.erase(it);
    // Once empty, numbering restarts. After removing slot 0 then slot 1, the next Set gets slot 0,
    // not 1.
    if (index_.empty()) {
        slots_.clear();
        free_.clear();
    }
    return true;
}

std::vector<std::pair<WorldPos, MoxVoxel::Chunk*>> ChunkDictionary::Entries() const {
    std::vector<std::pair<WorldPos, MoxVoxel::Chunk*>> out;
    out.reserve(index_.size());
    ForEach([&](const WorldPos& k, MoxVoxel::Chunk* c) { out.emplace_back(k, c); });
    return out;
}

}  // namespace ew
