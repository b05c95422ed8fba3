// The replicated list of inventory items. One item goes on the wire as its template name (text),
// whether it is a real item (boolean) and its amount (a packed unsigned 32-bit integer: the
// signed amount's bit pattern, so a negative amount arrives as it was sent). A list goes as its
// count, then its items.
//
// The list remembers whether it changed since it was last sent, so a networked component can
// carry it in its state (mark the component dirty when `dirty()`, write it in OnSerialize, read
// it in OnDeserialize). A list read from a peer replaces this one only when the whole of it read
// cleanly: a count beyond the reader's limits or the bytes left, or a text too long, fails the
// reader and leaves the list as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "inventory/items/Item.h"

namespace netgame {

void WriteItem(ew::net::NetworkWriter& w, const Item& item);
Item ReadItem(ew::net::NetworkReader& r);

class SyncListItem {
public:
    // The most items one list holds on the wire (and so the most a peer can make us keep).
    static constexpr std::uint32_t kMaxItems = 1024;

    const std::vector<Item>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Item& operator[](std::size_t index) const { return items_[index]; }

    // Changes; each marks the list changed. Indexes outside the list do nothing and answer false,
    // and so does adding beyond kMaxItems.
    bool Add(const Item& item);
    bool Insert(std::size_t index, const Item& item);
    bool Set(std::size_t index, const Item& item);
    bool RemoveAt(std::size_t index);
    void Clear();

    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

    void Serialize(ew::net::NetworkWriter& w) const;
    // False (with the reader failed) when the list did not read whole; the list is then unchanged.
    bool Deserialize(ew::net::NetworkReader& r);

private:
    std::vector<Item> items_;
    bool dirty_ = false;
};

}  // namespace netgame
