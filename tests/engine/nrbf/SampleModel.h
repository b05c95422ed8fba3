// A small stand-in for the game's save classes, shared by the serialiser's unit tests, the
// interop test against Mono and the benchmark. The C# twin is tests/interop/cs/Model.cs.
#pragma once

#include "engine/nrbf/ClassMap.h"

#include <bit>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ew::nrbf::sample {

struct WorldPos {
    int32_t x = 0, y = 0, z = 0;
    bool operator==(const WorldPos&) const = default;
};

struct Block {
    virtual ~Block() = default;
    bool changed = false;
    bool isFire = false;
    float halfVoxSizeX = 0;
    float halfVoxSizeY = 0;
};
struct BlockAir : Block {};
struct BlockGrass : Block {};
struct BlockBase : Block {
    int32_t startX = 0, startY = 0;
};
struct BlockFence : Block {
    std::shared_ptr<BlockFence> targetFence, previousFence;
    WorldPos pos;
    float fencePanelHeight = 0;
};
struct BlockFire : Block {
    std::shared_ptr<Block> overrideBlock;
    int32_t yRot = 0;
};

struct Creature {
    enum class CreatureType : int32_t { Red, Green, Blue };
    CreatureType Type = CreatureType::Red;
    std::string CreatureName;
    bool HasBeenMaxHappiness = false;
    WorldPos worldPos;
    float happiness = 0;
};

// Breaks the fence and fire cycles of its blocks when it goes (see BreakCycles).
struct Save {
    Save() = default;
    Save(Save&&) = default;
    Save& operator=(Save&&) = default;
    ~Save();
    std::vector<std::pair<WorldPos, std::shared_ptr<Block>>> blocks;
    std::vector<std::pair<WorldPos, std::shared_ptr<Creature>>> creatures;
};

inline void RegisterSample(ClassMap& map) {
    map.Struct<WorldPos>("WorldPos").Field("x", &WorldPos::x).Field("y", &WorldPos::y).Field("z", &WorldPos::z);
    map.Class<Block>("Block")
        .Field("changed", &Block::changed)
        .Field("isFire", &Block::isFire)
        .Field("halfVoxSizeX", &Block::halfVoxSizeX)
        .Field("halfVoxSizeY", &Block::halfVoxSizeY);
    map.Class<BlockAir, Block>("BlockAir");
    map.Class<BlockGrass, Block>("BlockGrass");
    map.Class<BlockBase, Block>("BlockBase").Field("startX", &BlockBase::startX).Field("startY", &BlockBase::startY);
    map.Class<BlockFence, Block>("BlockFence")
        .Field("targetFence", &BlockFence::targetFence)
        .Field("previousFence", &BlockFence::previousFence)
        .Field("pos", &BlockFence::pos)
        .Field("fencePanelHeight", &BlockFence::fencePanelHeight);
    map.Class<BlockFire, Block>("BlockFire").Field("overrideBlock", &BlockFire::overrideBlock).Field("yRot", &BlockFire::yRot);
    map.Class<Creature>("Creature")
        .Enum("Type", &Creature::Type, "Creature+CreatureType")
        .Field("CreatureName", &Creature::CreatureName)
        .Field("HasBeenMaxHappiness", &Creature::HasBeenMaxHappiness)
        .Field("worldPos", &Creature::worldPos)
        .Field("happiness", &Creature::happiness);
    map.Class<Save>("Save").Field("blocks", &Save::blocks).Field("creatures", &Save::creatures);
}

inline const ClassMap& SampleMap() {
    static const ClassMap* map = [] {
        auto* m = new ClassMap();
        RegisterSample(*m);
        return m;
    }();
    return *map;
}

template <class T>
std::shared_ptr<T> Make(bool changed = true) {
    auto b = std::make_shared<T>();
    b->changed = changed;
    b->halfVoxSizeX = 0.5f;
    b->halfVoxSizeY = 0.5f;
    return b;
}

// A chunk-sized save with one block of each kind, a fence chain and fires, the shape the
// interop test and the benchmark both use. `count` blocks in all.
inline Save MakeChunkSave(int count) {
    Save s;
    std::shared_ptr<BlockFence> previous;
    for (int i = 0; i < count; ++i) {
        WorldPos p{i % 10, (i / 100) % 70, (i / 10) % 10};
        std::shared_ptr<Block> b;
        switch (i % 6) {
            case 0: b = Make<BlockGrass>(); break;
            case 1: {
                auto base = Make<BlockBase>();
                base->startX = i;
                base->startY = -i;
                b = base;
                break;
            }
            case 2: {
                auto f = Make<BlockFence>();
                f->pos = p;
                f->fencePanelHeight = 0.25f;
                if (previous && i % 4 != 0) {
                    f->previousFence = previous;
                    previous->targetFence = f;
                }
                previous = f;
                b = f;
                break;
            }
            case 3: {
                auto fire = Make<BlockFire>();
                fire->isFire = true;
                fire->yRot = 90 * (i % 4) - 90;
                if (i % 12 == 3) fire->overrideBlock = s.blocks.back().second;  // shared with the dictionary
                else fire->overrideBlock = Make<BlockGrass>();
                b = fire;
                break;
            }
            case 4: b = Make<BlockAir>(); break;
            default: b = Make<BlockGrass>(false); break;
        }
        s.blocks.emplace_back(p, b);
    }
    return s;
}

// Fences and fires may point at each other in cycles, which shared pointers never free; the
// world breaks them when it drops a chunk; the sample Save does it in its destructor.
inline void BreakCycles(Save& s) {
    std::vector<std::shared_ptr<Block>> todo;
    for (auto& [p, b] : s.blocks) {
        if (b) todo.push_back(b);
    }
    while (!todo.empty()) {
        std::shared_ptr<Block> b = std::move(todo.back());
        todo.pop_back();
        if (auto* f = dynamic_cast<BlockFence*>(b.get())) {
            if (f->targetFence) todo.push_back(std::move(f->targetFence));
            if (f->previousFence) todo.push_back(std::move(f->previousFence));
            f->targetFence.reset();
            f->previousFence.reset();
        }
        if (auto* f = dynamic_cast<BlockFire*>(b.get())) {
            if (f->overrideBlock) todo.push_back(std::move(f->overrideBlock));
            f->overrideBlock.reset();
        }
    }
}

inline Save::~Save() { BreakCycles(*this); }

inline std::shared_ptr<Creature> MakeCreature(int type, std::string name, WorldPos pos) {
    auto c = std::make_shared<Creature>();
    c->Type = static_cast<Creature::CreatureType>(type);
    c->CreatureName = std::move(name);
    c->worldPos = pos;
    return c;
}

// Five creatures with shared, Chinese, empty and quoted names, NaN and negative zero.
inline Save MakeCreatureSave() {
    Save s;
    const char* names[] = {"小红龙", "Ruby", "Ruby", "", "Ember \"the\" Bold"};
    for (int i = 0; i < 5; ++i) {
        auto c = MakeCreature(i % 3, names[i], {-i * 7, 20 + i, i * 3 - 5});
        c->HasBeenMaxHappiness = i % 2 == 1;
        // The platform's NaN has the sign bit set.
        c->happiness = i == 3 ? std::bit_cast<float>(0xFFC00000u) : (i == 4 ? -0.0f : static_cast<float>(i) * 0.125f - 0.25f);
        s.creatures.emplace_back(c->worldPos, c);
    }
    return s;
}

// Both dictionaries filled.
inline Save MakeMixedSave() {
    Save s = MakeChunkSave(8);
    s.creatures.emplace_back(WorldPos{1, 2, 3}, MakeCreature(1, "Ruby", {1, 2, 3}));
    s.creatures.emplace_back(WorldPos{4, 5, 6}, MakeCreature(0, "Ruby", {4, 5, 6}));
    return s;
}

}  // namespace ew::nrbf::sample
