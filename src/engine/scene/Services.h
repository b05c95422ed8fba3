// The services of one running game: objects the game's libraries share (the player's facing for
// the blocks, the advert state, the sea level...), owned by an engine instead of living in
// process-wide statics, so that two engines in one process (a server and a client, repeated
// tests) each have their own.
//
// A service is keyed by its type. `Emplace` makes one the registry owns; `Provide` lends one
// that lives elsewhere (a component registering itself) and `Withdraw` takes it back. Lookups
// are a short linear scan over a few entries: read a service once per piece of work, not per
// cell of a chunk.
//
// Code that has a component or a scene at hand reaches the services through its engine
// (`Services::Of(component)`); the static views the game names (the single player, the message
// box...) go through `Services::Current()`: the services of the engine that is running its frame,
// else of the engine created last. Without any engine (library tests that make no engine) they go
// to one detached registry, which such tests may fill and `Clear`.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace ew {

class Component;
class Engine;

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    static Services& Current();
    static Services& Of(const Component& component);

    template <class T>
    T* Find() const {
        for (const Entry& e : entries_)
            if (e.key == Key<T>()) return static_cast<T*>(e.object);
        return nullptr;
    }

    // The service, made with no arguments on first use.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        return Emplace<T>();
    }

    // Makes (or replaces) the owned service of type T.
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Put(Key<T>(), raw, std::move(owned));
        return *raw;
    }

    // Lends `object` as the service of type T until withdrawn (a null object withdraws it).
    template <class T>
    void Provide(T* object) {
        if (!object) {
            Remove(Key<T>());
            return;
        }
        Put(Key<T>(), object, nullptr);
    }

    // Takes back the service of type T if it is still `object`.
    template <class T>
    void Withdraw(const T* object) {
        if (Find<T>() == object) Remove(Key<T>());
    }

    template <class T>
    void Remove() {
        Remove(Key<T>());
    }

    // Drops every service, newest first.
    void Clear();

private:
    using KeyType = const void*;
    template <class T>
    static KeyType Key() {
        static const char key = 0;
        return &key;
    }

    struct Entry {
        KeyType key;
        void* object;
        std::shared_ptr<void> owned;
    };

    void Put(KeyType key, void* object, std::shared_ptr<void> owned);
    void Remove(KeyType key);

    std::vector<Entry> entries_;
};

}  // namespace ew
