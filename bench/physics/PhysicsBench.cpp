// Costs the game pays for physics: building a chunk's collider from its mesh, one fixed step with
// the player walking over the full view of chunk colliders, and the targeting ray. Prints median,
// p99 and max of each; nothing is asserted.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Engine.h"

namespace {

using ew::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kChunkX = 10, kChunkY = 70, kChunkZ = 10;

// Uneven terrain columns, as generated land with hills and cliffs gives.
int Height(int wx, int wz) {
    std::uint32_t h = static_cast<std::uint32_t>(wx) * 73856093u ^ static_cast<std::uint32_t>(wz) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    int rough = static_cast<int>(h % 21u);
    int hills = static_cast<int>(12 + 5 * std::sin(wx * 0.21) + 5 * std::cos(wz * 0.17));
    return std::clamp(hills + rough, 1, kChunkY - 1);
}

void AddQuad(ew::Mesh& m, Vector3 c, Vector3 n) {
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 v = glm::cross(n, u);
    Vector3 f = c + n * 0.5f;
    int b = static_cast<int>(m.vertices.size());
    m.vertices.push_back(f - u * 0.5f - v * 0.5f);
    m.vertices.push_back(f - u * 0.5f + v * 0.5f);
    m.vertices.push_back(f + u * 0.5f + v * 0.5f);
    m.vertices.push_back(f + u * 0.5f - v * 0.5f);
    for (int i : {0, 2, 1, 0, 3, 2}) m.triangles.push_back(b + i);
}

// The exposed faces of a chunk's columns (local coordinates), the ground's own bottom left out.
std::shared_ptr<ew::Mesh> ChunkMesh(int cx, int cz) {
    auto mesh = std::make_shared<ew::Mesh>();
    auto solid = [&](int x, int y, int z) { return y >= 0 && y <= Height(cx + x, cz + z); };
    const int dirs[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int x = 0; x < kChunkX; ++x)
        for (int z = 0; z < kChunkZ; ++z)
            for (int y = 0; y <= Height(cx + x, cz + z); ++y)
                for (const auto& d : dirs) {
                    if (y == 0 && d[1] < 0) continue;
                    if (solid(x + d[0], y + d[1], z + d[2])) continue;
                    AddQuad(*mesh, Vector3(x, y, z), Vector3(d[0], d[1], d[2]));
                }
    mesh->MarkChanged();
    return mesh;
}

struct Stats {
    double median, p99, max;
};

Stats Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    return {at(0.5), at(0.99), us.back()};
}

void Print(const char* what, const Stats& s, const char* target) {
    std::printf("%-48s median %8.2f us   p99 %8.2f us   max %8.2f us   (target %s)\n", what, s.median, s.p99, s.max,
                target);
}

double Us(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

void BenchColliderBuild() {
    ew::Engine engine;
    ew::PhysicsWorld world(engine);
    ew::GameObject* go = engine.scene().CreateObject("Chunk");
    auto* col = go->AddComponent<ew::MeshCollider>();
    col->sharedMesh = ChunkMesh(0, 0);
    std::printf("chunk collider: %zu quads, %zu vertices\n", col->sharedMesh->triangles.size() / 6,
                col->sharedMesh->vertices.size());
    world.SyncTransforms();
    std::vector<double> us;
    for (int i = 0; i < 300; ++i) {
        col->sharedMesh->MarkChanged();
        auto a = Clock::now();
        world.SyncTransforms();
        us.push_back(Us(a, Clock::now()));
    }
    Print("chunk collider build (sync with one rebuild)", Summarise(us), "median <= 300 us");
}

// Walks the player the way its body does: full speed, gravity, stick-to-ground force.
class Walker : public ew::Component {
public:
    ew::CharacterController* cc = nullptr;
    float yaw = 0;
    float vy = 0;
    void FixedUpdate() override {
        const float dt = 0.02f;
        yaw += 0.01f;
        Vector3 h(std::sin(yaw) * 15.0f, 0, std::cos(yaw) * 15.0f);
        vy = cc->isGrounded() ? -10.0f : vy - 19.62f * dt;
        // a jump now and then, as auto-jump does at every one-block step
        if (cc->isGrounded() && (cc->collisionFlags() & ew::CollisionFlags::Sides) != ew::CollisionFlags::None) vy = 7;
        cc->Move(Vector3(h.x, vy, h.z) * dt);
    }
};

void BenchFixedStepAndRay() {
    ew::Engine engine;
    ew::PhysicsWorld world(engine);
    // the full view: every chunk within a radius of 7.8 chunks, 193 of them
    int chunks = 0;
    for (int cx = -8; cx <= 8; ++cx)
        for (int cz = -8; cz <= 8; ++cz) {
            if (cx * cx + cz * cz > 61) continue;
            ew::GameObject* go = engine.scene().CreateObject("Chunk");
            go->layer = 8;
            go->transform().SetPosition(Vector3(cx * kChunkX, 0, cz * kChunkZ));
            go->AddComponent<ew::MeshCollider>()->sharedMesh = ChunkMesh(cx * kChunkX, cz * kChunkZ);
            ++chunks;
        }
    ew::GameObject* player = engine.scene().CreateObject("Player");
    player->layer = 9;
    player->transform().SetPosition(Vector3(0.5f, 40, 0.5f));
    auto* cc = player->AddComponent<ew::CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    auto* walker = player->AddComponent<Walker>();
    walker->cc = cc;
    auto a0 = Clock::now();
    engine.Frame(0.02f);
    std::printf("%d chunk colliders built in %.1f ms\n", chunks, Us(a0, Clock::now()) / 1000.0);
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);

    std::vector<double> us;
    int inside = 0;
    for (int i = 0; i < 3000; ++i) {
        auto a = Clock::now();
        engine.Frame(0.02f);  // one fixed step: the walker's move, then the world's step
        us.push_back(Us(a, Clock::now()));
        // feet below the top of the column under the body's centre: inside the terrain
        Vector3 q = player->transform().position();
        int top = Height(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.z)));
        if (q.y - 0.9f < top + 0.5f - 0.02f) ++inside;
    }
    std::printf("steps with the feet inside the terrain: %d of 3000\n", inside);
    Vector3 p = player->transform().position();
    std::printf("player after %d steps at (%.1f, %.1f, %.1f), grounded %d\n", 3100, p.x, p.y, p.z, cc->isGrounded());
    Print("fixed step: player + 193 chunk colliders", Summarise(us), "p99 <= 500 us");

    // the targeting rule: every hit within 8 along the view, nearest not the player's own
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-1.5f, 1.5f), turn(0, 6.283f);
    std::vector<double> rays;
    int hits = 0;
    Vector3 eye = p + Vector3(0, 0.8f, 0);
    for (int i = 0; i < 20000; ++i) {
        float pitch = angle(rng), yaw = turn(rng);
        Vector3 dir(std::cos(pitch) * std::sin(yaw), -std::fabs(std::sin(pitch)), std::cos(pitch) * std::cos(yaw));
        auto a = Clock::now();
        auto all = world.RaycastAll(eye, dir, 8.0f, ew::LayerMask::Of({8, 9}));
        const ew::RaycastHit* nearest = nullptr;
        for (const auto& h : all) {
            if (h.gameObject != player) {
                nearest = &h;
                break;
            }
        }
        rays.push_back(Us(a, Clock::now()));
        hits += nearest != nullptr;
    }
    std::printf("targeting rays: %d of 20000 hit a block\n", hits);
    Print("targeting ray (RaycastAll, 8 units)", Summarise(rays), "<= 10 us");
}

}  // namespace

int main() {
    BenchColliderBuild();
    BenchFixedStepAndRay();
    return 0;
}
