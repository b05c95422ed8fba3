// A world of empty chunks for the shaped-kind tests: place blocks the way the player does (the
// world's user-edit path), rebuild chunks at once, set the player's facing, and find the scene
// objects the kinds make. Templates are stand-ins that only record that they were copied.
#pragma once

#include <string>
#include <vector>

#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"
#include "blocks/PlayerFacing.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew::test {

inline float g_testYaw = 0;

struct ShapedWorld {
    Engine engine;
    World* world = nullptr;
    std::vector<std::string> copied;  // template paths, one per copy made

    explicit ShapedWorld(std::vector<const char*> templates = {}) {
        engine.services().Get<PlayerFacing>().yaw = [] { return g_testYaw; };
        g_testYaw = 0;
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        for (const char* path : templates) {
            std::string p = path;
            engine.scene().RegisterTemplate(p, [this, p](Scene& s) {
                copied.push_back(p);
                return s.CreateObject("copy of " + p);
            });
        }
    }
    ~ShapedWorld() {
    }

    MoxVoxel::Chunk* Make(int x, int z) {
        world->CreateChunk(x, 0, z);
        return world->chunks.Find(WorldPos(x, 0, z));
    }
    void Place(int x, int y, int z, BlockRef b) { world->SetBlockFromUser(x, y, z, std::move(b)); }
    void Remove(int x, int y, int z) { world->SetBlockFromUser(x, y, z, NewBlock<BlockAir>()); }
    // Serves every pending immediate rebuild, as the chunks' per-frame step would.
    void Rebuild() {
        for (int round = 0; round < 3; ++round) {
            for (auto* c : engine.scene().FindObjectsOfType<MoxVoxel::Chunk>()) {
                if (c->updateFromUser || c->update) {
                    c->updateFromUser = c->update = false;
                    c->UpdateChunkFromUser();
                }
            }
        }
    }
    // Applies the end-of-frame destroys.
    void EndFrame() { engine.Frame(0); }
    static void Yaw(float degrees) { g_testYaw = degrees; }
};

inline GameObject* ChildNamed(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* t : parent->transform().children()) {
        if (t->gameObject()->name == name && !t->gameObject()->IsDestroyed()) return t->gameObject();
    }
    return nullptr;
}

inline GameObject* FirstChild(GameObject* parent) {
    if (!parent || parent->transform().childCount() == 0) return nullptr;
    return parent->transform().GetChild(0)->gameObject();
}

inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-5f) { return glm::all(glm::lessThan(glm::abs(a - b), Vector3(eps))); }
inline bool Near(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
    return std::abs(glm::dot(a, b)) > 1.0f - eps;  // the same rotation, whatever the sign
}

}  // namespace ew::test
