/*
 * Picks the registry that applies to a caller and edits its list of entries, at most one per key.
 * Put, Remove and Clear move the owning pointer out of the entry first, so a service's destructor
 * runs once the list is consistent and may look things up again. A lent object has a null owner,
 * so dropping its entry destroys nothing.
 */
#include "engine/scene/Services.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace ew {

Services& Services::Current() {
    if (Engine* engine = Engine::Current()) return engine->services();
    static Services detached;
    return detached;
}

Services& Services::Of(const Component& component) {
    if (Engine* engine = component.engineOrNull()) return engine->services();
    return Current();
}

void Services::Put(KeyType key, void* object, std::shared_ptr<void> owned) {
    for (Entry& e : entries_) {
        if (e.key == key) {
            std::shared_ptr<void> old = std::move(e.owned);  // dropped after the entry is replaced
            e.object = object;
            e.owned = std::move(owned);
            return;
        }
    }
    entries_.push_back(Entry{key, object, std::move(owned)});
}

void Services::Remove(KeyType key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            std::shared_ptr<void> old = std::move(it->owned);
            entries_.erase(it);
            return;
        }
    }
}

void Services::Clear() {
    // newest first: a later service may refer to an earlier one while it goes
    while (!entries_.empty()) {
        std::shared_ptr<void> old = std::move(entries_.back().owned);
        // Popped before the reset, so a destructor cannot find the service being destroyed.
        entries_.pop_back();
        old.reset();
    }
}

}  // namespace ew
