// Streaming from an empty world to a full view at each quality (chunk-distance divider 3, 2, 1):
// frames, total CPU time, per-frame CPU time p50/p99/max, peak memory, and memory per loaded
// chunk. Each quality runs in its own child process so that peak memory is its own.
//
// "Full view": the search has wrapped the table once, nothing is queued, every chunk has been
// rendered and no chunk rebuild routine is still running.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <unordered_set>

#include "BenchUtil.h"
#include "app/scene/WorldScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "world/Chunk.h"
#include "world/LoadChunks.h"
#include "world/World.h"

using namespace ew;

namespace {

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool FullView(Engine& engine, const app::WorldScene& s) {
    if (!s.streaming->doneOnce || !s.streaming->buildList.empty()) return false;
    bool done = true;
    s.world->chunks.ForEach([&](const WorldPos&, MoxVoxel::Chunk* c) {
        if (c->update || engine.routines().Count(c) > 0) done = false;
    });
    return done;
}

int Run(const char* quality, float divider) {
    Log::SetConsoleMuted(true);
    Random::InitState(11);
    std::size_t heapBefore = bench::HeapInUse();
    Engine engine;
    app::WorldSceneSettings settings;
    settings.chunkDistanceDivider = divider;
    settings.centre = Vector3(305, 20, -195);  // hills, land and sea in view
    app::WorldScene scene = app::BuildWorldScene(engine, settings);
    std::vector<double> frameMs;
    double cpu0 = CpuMs();
    int frames = 0;
    while (frames < 20000) {
        double t0 = CpuMs();
        engine.Frame(1.0f / 60.0f);
        frameMs.push_back(CpuMs() - t0);
        ++frames;
        if (FullView(engine, scene)) break;
    }
    double total = CpuMs() - cpu0;
    std::size_t chunks = scene.world->chunks.size();
    std::size_t heapAfter = bench::HeapInUse();
    auto pool = blockpool::GetStats();
    // each mesh once: a collider that collides as drawn holds the drawn mesh itself
    std::size_t meshBytes = 0;
    std::unordered_set<const Mesh*> counted;
    auto add = [&](const std::shared_ptr<Mesh>& mesh) {
        if (!mesh || !counted.insert(mesh.get()).second) return;
        const Mesh& m = *mesh;
        meshBytes += m.vertices.capacity() * sizeof(Vector3) + m.normals.capacity() * sizeof(Vector3) +
                     m.uv.capacity() * sizeof(Vector2) + m.colors.capacity() * sizeof(Vector4) +
                     m.triangles.capacity() * sizeof(int);
    };
    scene.world->chunks.ForEach([&](const WorldPos&, MoxVoxel::Chunk* c) {
        for (MeshFilter* f : {c->filter, c->waterFilter.Get(), c->transparentFilter.Get(), c->transparentNoWalkFilter.Get()}) {
            if (f) add(f->mesh);
        }
        if (c->col) add(c->col->sharedMesh);
        if (const MeshCollider* n = c->transparentNoWalkCollider.Get()) add(n->sharedMesh);
    });
    std::printf("quality %-6s divider %.0f: %5d frames to full view, %4zu chunks, total CPU %8.1f ms, per frame "
                "p50 %.3f ms p99 %.3f ms max %.3f ms, peak RSS %ld KB\n",
                quality, divider, frames, chunks, total, bench::Percentile(frameMs, 0.5),
                bench::Percentile(frameMs, 0.99), bench::Percentile(frameMs, 1.0), bench::PeakRssKb());
    std::printf("    memory per loaded chunk: %.1f KB heap in total (cells %.1f KB, blocks %.1f KB, meshes and "
                "colliders %.1f KB)\n",
                static_cast<double>(heapAfter - heapBefore) / 1024.0 / static_cast<double>(chunks),
                static_cast<double>(sizeof(MoxVoxel::Chunk) + MoxVoxel::Chunk::kCellCount) / 1024.0, static_cast<double>(pool.liveBytes) / 1024.0 / static_cast<double>(chunks),
                static_cast<double>(meshBytes) / 1024.0 / static_cast<double>(chunks));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main() {
    const std::pair<const char*, float> qualities[] = {{"low", 3}, {"medium", 2}, {"high", 1}};
    for (const auto& [name, divider] : qualities) {
        pid_t pid = fork();
        if (pid == 0) _exit(Run(name, divider));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
