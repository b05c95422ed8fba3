/*
 * Keeps a bounded list of items and moves it to and from network messages. Successful edits set
 * the dirty flag, which stays set until the owner clears it or a whole list is read in. Reading
 * fills a separate vector and swaps it in at the end, so the writer and reader must agree on the
 * field order in WriteItem and ReadItem.
 */
#include "netgame/SyncListItem.h"

#include <algorithm>

namespace netgame {

void WriteItem(ew::net::NetworkWriter& w, const Item& item) {
    w.WriteString(item.name);
    w.WriteBool(item.valid);
    // The cast keeps the bits: -1 travels as 4294967295 and ReadItem casts it back.
    w.WritePackedUInt32(static_cast<std::uint32_t>(item.amount));
}

Item ReadItem(ew::net::NetworkReader& r) {
    Item item;
    item.name = r.ReadString();
    item.valid = r.ReadBool();
    item.amount = static_cast<std::int32_t>(r.ReadPackedUInt32());
    return item;
}

bool SyncListItem::Add(const Item& item) {
    if (items_.size() >= kMaxItems) return false;
    items_.push_back(item);
    dirty_ = true;
    return true;
}

bool SyncListItem::Insert(std::size_t index, const Item& item) {
    // An index equal to the size is allowed and appends.
    if (index > items_.size() || items_.size() >= kMaxItems) return false;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    dirty_ = true;
    return true;
}

bool SyncListItem::Set(std::size_t index, const Item& item) {
    if (index >= items_.size()) return false;
    items_[index] = item;
    dirty_ = true;
    return true;
}

bool SyncListItem::RemoveAt(std::size_t index) {
    if (index >= items_.size()) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    dirty_ = true;
    return true;
}

void SyncListItem::Clear() {
    items_.clear();
    // Set even when the list was already empty.
    dirty_ = true;
}

void SyncListItem::Serialize(ew::net::NetworkWriter& w) const {
    w.WritePackedUInt32(static_cast<std::uint32_t>(items_.size()));
    for (const Item& item : items_) WriteItem(w, item);
}

bool SyncListItem::Deserialize(ew::net::NetworkReader& r) {
    // an item takes at least three bytes (empty name, flag, amount), which the count check uses
    // as one byte each: a lying count still fails before anything is kept
    const std::uint32_t count = r.ReadCount(kMaxItems);
    std::vector<Item> read;
    read.reserve(std::min<std::uint32_t>(count, kMaxItems));
    // Stops at the first failed read instead of running through the remaining count.
    for (std::uint32_t i = 0; i < count && r.ok(); ++i) read.push_back(ReadItem(r));
    if (!r.ok()) return false;
    items_ = std::move(read);
    // The contents now come from the peer, so they are no local change to send.
    dirty_ = false;
    return true;
}

}  // namespace netgame
