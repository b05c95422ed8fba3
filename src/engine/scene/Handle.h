// Weak handles to scene objects and components. A handle reads as empty once its target has been
// destroyed, so game code can ask "does it still exist?" the way the game's logic expects.
#pragma once

#include <memory>

namespace ew {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.Weak()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const {
        auto locked = target_.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { target_.reset(); }

    const std::weak_ptr<T>& Weak() const { return target_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::weak_ptr<T> target_;
};

}  // namespace ew
