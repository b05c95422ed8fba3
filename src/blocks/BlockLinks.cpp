// Walking, cutting and freeing the links between blocks without recursion.
#include "blocks/BlockLinks.h"

#include <unordered_map>

#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"

namespace ew {
namespace {

// Calls visit(slot) for every link slot of `block`; slots are shared pointers of some block kind.
template <class Visit>
void VisitLinks(Block& block, Visit&& visit) {
    if (auto* fence = dynamic_cast<BlockFence*>(&block)) {
        visit(fence->targetFence);
        visit(fence->previousFence);
        visit(fence->targetFence2);
    } else if (auto* fire = dynamic_cast<BlockFire*>(&block)) {
        visit(fire->overrideBlock);
    }
}

}  // namespace

void LinkedBlocks(Block& block, std::vector<Block*>& out) {
    VisitLinks(block, [&](auto& slot) {
        if (slot) out.push_back(slot.get());
    });
}

void TakeLinks(Block& block, std::vector<BlockRef>& out) {
    VisitLinks(block, [&](auto& slot) {
        if (slot) out.push_back(std::move(slot));
        slot.reset();
    });
}

void ReleaseLinks(std::vector<BlockRef>& pending) {
    while (!pending.empty()) {
        BlockRef block = std::move(pending.back());
        pending.pop_back();
        // the last reference: take its links before it goes, so its destructor frees nothing more
        if (block && block.use_count() == 1) TakeLinks(*block, pending);
    }
}

void ReleaseUnreachable(std::vector<BlockRef>& candidates) {
    // every block reachable from the candidates, once each, with the references found inside the set
    std::vector<BlockRef> all;
    std::vector<long> inside;  // per block of `all`: references from the candidates and from links
    std::unordered_map<const Block*, std::size_t> index;
    auto add = [&](const BlockRef& b) {
        auto [it, added] = index.emplace(b.get(), all.size());
        if (added) {
            all.push_back(b);
            inside.push_back(0);
        }
        ++inside[it->second];
    };
    for (const BlockRef& b : candidates) {
        if (b) add(b);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        VisitLinks(*all[i], [&](auto& slot) {
            if (slot) add(slot);
        });
    }
    // held from outside: more references than the set and `all` account for; such blocks and
    // whatever they reach stay as they are
    std::vector<char> live(all.size(), 0);
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].use_count() - 1 > inside[i]) {
            live[i] = 1;
            stack.push_back(i);
        }
    }
    while (!stack.empty()) {
        std::size_t i = stack.back();
        stack.pop_back();
        VisitLinks(*all[i], [&](auto& slot) {
            if (!slot) return;
            std::size_t j = index.at(slot.get());
            if (!live[j]) {
                live[j] = 1;
                stack.push_back(j);
            }
        });
    }
    std::vector<BlockRef> pending;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!live[i]) TakeLinks(*all[i], pending);
    }
    candidates.clear();
    for (BlockRef& b : all) pending.push_back(std::move(b));
    all.clear();
    ReleaseLinks(pending);
}

}  // namespace ew
