// A pool of inactive objects kept for reuse (bullets, effects). T is a handle-like type
// (pointer, shared_ptr, scene handle) whose default value means "none".
//
// `inPool` always equals the number of pooled objects: taking an object out lowers it and a
// forced add raises it, so CanAdd and AddToPool stay truthful after objects are taken.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

template <class T>
class ObjectPool {
public:
    std::vector<T> InactiveList;
    int MaxSpawn = 0;
    int PoolSize = 0;
    int inPool = 0;

    // Called by the owner before use.
    void Start() {
        PoolSize = std::max(PoolSize, MaxSpawn);
        InactiveList.clear();
        inPool = 0;
    }

    // False (and nothing added) when full; otherwise adds and answers whether it is now full.
    bool AddToPool(T obj) {
        if (inPool >= PoolSize) return false;
        InactiveList.push_back(std::move(obj));
        ++inPool;
        return inPool >= PoolSize;
    }

    void ForceAddToPool(T obj) {
        ++PoolSize;
        InactiveList.push_back(std::move(obj));
        ++inPool;
    }

    bool CanAdd() const { return inPool < PoolSize; }

    // Throws std::out_of_range for a position outside the pool.
    T GetFromPool(int pos) {
        if (pos < 0 || static_cast<std::size_t>(pos) >= InactiveList.size()) {
            throw std::out_of_range("ObjectPool: no object at position " + std::to_string(pos) + " (the pool holds " +
                                    std::to_string(InactiveList.size()) + ")");
        }
        auto it = InactiveList.begin() + pos;
        T obj = std::move(*it);
        InactiveList.erase(it);
        --inPool;
        return obj;
    }

    T GetNextFromPool() { return InactiveList.empty() ? T{} : GetFromPool(0); }

    T GetRandomFromPool() {
        if (InactiveList.empty()) return T{};
        return GetFromPool(ew::Random::Range(0, static_cast<int>(InactiveList.size())));
    }
};
