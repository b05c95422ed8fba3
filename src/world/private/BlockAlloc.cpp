// Size-class pool behind NewBlock.
#include "world/BlockAlloc.h"

#include <cstdlib>
#include <vector>

namespace ew::blockpool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Serves small allocations from free lists, one for each size class, and leaves other sizes to
// operator new and delete. Allocate reuses a released piece of the class if there is one, and
// otherwise cuts the next piece from the current slab. Release must be given the same byte count
// as Allocate, since the class is worked out from it again. The pool is shared and takes no lock,
// so calls must not overlap.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 256;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

// The link is stored in the released memory itself, so the smallest class must have room for a
// pointer.
struct FreeNode {
    FreeNode* next;
};

struct Pool {
    FreeNode* free[kClasses] = {};
    std::vector<void*> slabs;
    char* cursor = nullptr;
    char* end = nullptr;
    Stats stats;

    ~Pool() {
        for (void* s : slabs) std::free(s);
    }
};

Pool& ThePool() {
    // never destroyed: blocks held by statics may be released during exit
    static Pool* pool = new Pool();
    return *pool;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    Pool& pool = ThePool();
    if (!kPooled || bytes == 0 || bytes > kMaxPooled) {
        void* p = ::operator new(bytes);
        return p;
    }
    // Rounds up to whole granules: 40 bytes give 55 / 16 - 1 = class 2, which is 48 bytes, and 256
    // bytes give class 15, the last one.
    std::size_t cls = (bytes + kGranule - 1) / kGranule - 1;
    std::size_t size = (cls + 1) * kGranule;
    pool.stats.liveBytes += size;
    ++pool.stats.liveObjects;
    if (FreeNode* node = pool.free[cls]) {
        pool.free[cls] = node->next;
        return node;
    }
    // The rest of the old slab is too short for this size and stays unused.
    if (pool.cursor == nullptr || static_cast<std::size_t>(pool.end - pool.cursor) < size) {
        void* slab = std::malloc(kSlabBytes);
        if (!slab) throw std::bad_alloc();
        pool.slabs.push_back(slab);
        pool.cursor = static_cast<char*>(slab);
        pool.end = pool.cursor + kSlabBytes;
        pool.stats.slabBytes += kSlabBytes;
    }
    void* p = pool.cursor;
    pool.cursor += size;
    return p;
}

void Release(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kPooled || bytes == 0 || bytes > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    Pool& pool = ThePool();
    std::size_t cls = (bytes + kGranule - 1) / kGranule - 1;
    pool.stats.liveBytes -= (cls + 1) * kGranule;
    --pool.stats.liveObjects;
    auto* node = static_cast<FreeNode*>(p);
    node->next = pool.free[cls];
    pool.free[cls] = node;
}

Stats GetStats() { return ThePool().stats; }

}  // namespace ew::blockpool
