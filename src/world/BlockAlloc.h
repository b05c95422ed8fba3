// Allocation of block objects. A generated chunk makes a few thousand small blocks and a
// destroyed one frees them all, so blocks come from size-class free lists carved out of 64 KB
// slabs instead of the general heap (see bench/world for the figures). The pool is for the main
// thread only, like all game logic. Builds with sanitizers use the plain heap so that use-after-free
// stays detectable.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace ew {

class Block;
using BlockRef = std::shared_ptr<Block>;

namespace blockpool {

void* Allocate(std::size_t bytes);
void Release(void* p, std::size_t bytes) noexcept;

struct Stats {
    std::size_t slabBytes = 0;   // reserved from the heap
    std::size_t liveBytes = 0;   // handed out and not yet released
    std::size_t liveObjects = 0;
};
Stats GetStats();

template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
        return true;
    }
};

}  // namespace blockpool

// A new block of kind T; every call makes a distinct object.
template <class T, class... Args>
std::shared_ptr<T> NewBlock(Args&&... args) {
    return std::allocate_shared<T>(blockpool::Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace ew
