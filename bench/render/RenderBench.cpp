// Renderer figures, printed, never asserted: CPU time to submit a frame of 193 chunk-sized
// meshes (the full view at the highest quality), draw calls per chunk, the time to upload one
// rebuilt chunk mesh, and frames per second at 1280 × 720 on this machine's GL (Mesa's software
// renderer under SDL's offscreen driver when there is no display).
//
// Run: SDL_VIDEODRIVER=offscreen build/bench/render/bench_render
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

namespace {

using namespace ew;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Quad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    int n = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    for (int t : {n, n + 1, n + 2, n, n + 2, n + 3}) m.triangles.push_back(t);
    m.uv.insert(m.uv.end(), {{0.1f, 0.1f}, {0.1f, 0.11f}, {0.11f, 0.11f}, {0.11f, 0.1f}});
}

// A terrain-like chunk surface: 10 × 10 columns of varying height with their exposed sides.
std::shared_ptr<Mesh> ChunkSurface(int cx, int cz) {
    auto m = std::make_shared<Mesh>();
    auto height = [&](int x, int z) {
        float wx = static_cast<float>(cx * 10 + x), wz = static_cast<float>(cz * 10 + z);
        return 12 + static_cast<int>(4 * std::sin(wx * 0.21f) + 3 * std::cos(wz * 0.17f));
    };
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) {
            float h = static_cast<float>(height(x, z)) + 0.5f;
            float fx = static_cast<float>(x), fz = static_cast<float>(z);
            Quad(*m, {fx - 0.5f, h, fz + 0.5f}, {fx + 0.5f, h, fz + 0.5f}, {fx + 0.5f, h, fz - 0.5f}, {fx - 0.5f, h, fz - 0.5f});
            // sides down to the lower neighbour, one quad per block step, and a floor layer under the soil
            for (int y = height(x, z); y > std::min(height(x, z) - 3, height(std::min(x + 1, 9), z)); --y) {
                float fy = static_cast<float>(y);
                Quad(*m, {fx + 0.5f, fy - 0.5f, fz - 0.5f}, {fx + 0.5f, fy + 0.5f, fz - 0.5f}, {fx + 0.5f, fy + 0.5f, fz + 0.5f},
                     {fx + 0.5f, fy - 0.5f, fz + 0.5f});
                Quad(*m, {fx - 0.5f, fy - 0.5f, fz - 0.5f}, {fx - 0.5f, fy + 0.5f, fz - 0.5f}, {fx + 0.5f, fy + 0.5f, fz - 0.5f},
                     {fx + 0.5f, fy - 0.5f, fz - 0.5f});
            }
        }
    m->RecalculateNormals();
    return m;
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    std::string error;
    auto window = Window::Create(config, &error);
    if (!window) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    auto renderer = Renderer::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    std::printf("GL: %s (%s driver)\n", window->glRenderer().c_str(), window->videoDriver().c_str());

    Engine engine;
    Scene& scene = engine.scene();
    GameObject* camObject = scene.CreateObject("Camera");
    camObject->transform().SetPosition({0, 24, 0});
    camObject->transform().SetEulerAngles({15, 30, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->farClipPlane = 90;
    scene.CreateObject("Sun")->AddComponent<Light>();
    scene.CreateObject("Settings")->AddComponent<RenderSettings>();

    // 193 chunks: every chunk origin within 8 chunks of the centre, as streaming keeps them
    std::vector<std::shared_ptr<Mesh>> opaque;
    int chunks = 0;
    int meshes = 0;
    std::size_t vertices = 0;
    for (int cx = -8; cx <= 8 && chunks < 193; ++cx)
        for (int cz = -8; cz <= 8 && chunks < 193; ++cz) {
            if (cx * cx + cz * cz > 62) continue;
            GameObject* chunk = scene.CreateObject("Chunk");
            chunk->transform().SetPosition({cx * 10.0f, 0, cz * 10.0f});
            auto mesh = ChunkSurface(cx, cz);
            vertices += mesh->vertices.size();
            chunk->AddComponent<MeshFilter>()->mesh = mesh;
            chunk->AddComponent<MeshRenderer>()->material = "Opaque";
            opaque.push_back(mesh);
            ++meshes;
            // every third chunk has a sea surface
            if (chunks % 3 == 0) {
                GameObject* water = scene.CreateObject("Water", chunk);
                auto w = std::make_shared<Mesh>();
                Quad(*w, {-0.5f, 10.3f, 9.5f}, {9.5f, 10.3f, 9.5f}, {9.5f, 10.3f, -0.5f}, {-0.5f, 10.3f, -0.5f});
                w->RecalculateNormals();
                water->AddComponent<MeshFilter>()->mesh = w;
                water->AddComponent<MeshRenderer>()->material = "Water";
                ++meshes;
            }
            ++chunks;
        }
    std::printf("scene: %d chunks, %zu opaque vertices (%.0f per chunk)\n", chunks, vertices,
                static_cast<double>(vertices) / chunks);

    engine.SetRenderHook([&] { renderer->Render(scene, 1280, 720); });
    auto t0 = Clock::now();
    engine.Frame(1.0f / 60);
    renderer->Finish();
    std::printf("first frame (uploads %d meshes, %.1f MB): %.1f ms\n", renderer->stats().meshUploads,
                static_cast<double>(renderer->stats().uploadedBytes) / 1e6, Ms(Clock::now() - t0));

    // submission: the CPU time of Render() with nothing to upload, the GPU kept out by finishing first
    const int frames = 60;
    double submit = 0, driver = 0;
    for (int i = 0; i < frames; ++i) {
        auto s = Clock::now();
        renderer->Render(scene, 1280, 720);
        submit += Ms(Clock::now() - s);
        driver += renderer->stats().driverDrawMillis;
    }
    const RenderStats st = renderer->stats();
    {
        // the same frame with nothing drawn: the scene walk, culling and state set-up alone
        cam->cullingMask = 0;
        double walk = 0;
        for (int i = 0; i < frames; ++i) {
            renderer->Finish();
            auto s = Clock::now();
            renderer->Render(scene, 1280, 720);
            walk += Ms(Clock::now() - s);
        }
        cam->cullingMask = 0xFFFFFFFFu;
        std::printf("  of which scene walk and clear, nothing drawn: %.3f ms\n", walk / frames);
    }
    std::printf("submit a frame (CPU, 193 chunks in view range): %.3f ms in all, %.3f ms of it inside the driver's "
                "draw calls\n",
                submit / frames, driver / frames);
    std::printf("  renderer's own submit cost (scene walk, culling, sorting, state): %.3f ms  [target <= 2 ms]\n",
                (submit - driver) / frames);
    std::printf("  drawn %d, culled %d, draw calls %d, triangles %lld\n", st.objectsDrawn, st.objectsCulled, st.drawCalls,
                static_cast<long long>(st.triangles));
    std::printf("draw calls per drawn mesh: %.2f; meshes per chunk here: %.2f, so %.2f draw calls per chunk "
                "(at most 4: opaque, water, transparent, no-walk)\n",
                static_cast<double>(st.drawCalls) / std::max(1, st.objectsDrawn),
                static_cast<double>(meshes) / chunks,
                static_cast<double>(st.drawCalls) / std::max(1, st.objectsDrawn) * meshes / chunks);

    // one rebuilt chunk per frame, as after a player's edit
    double upload = 0, baseline = 0;
    for (int i = 0; i < frames; ++i) {
        renderer->Finish();
        auto s = Clock::now();
        renderer->Render(scene, 1280, 720);
        renderer->Finish();
        baseline += Ms(Clock::now() - s);
        opaque[static_cast<std::size_t>(i) % opaque.size()]->MarkChanged();
        renderer->Finish();
        s = Clock::now();
        renderer->Render(scene, 1280, 720);
        renderer->Finish();
        upload += Ms(Clock::now() - s);
    }
    std::printf("upload of one rebuilt chunk mesh (%zu vertices): %.3f ms (frame with the upload minus without)\n",
                opaque[0]->vertices.size(), (upload - baseline) / frames);

    // whole frames to the screen
    auto f0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        engine.Frame(1.0f / 60);
        window->SwapBuffers();
    }
    renderer->Finish();
    double per = Ms(Clock::now() - f0) / frames;
    std::printf("frames per second at 1280x720: %.1f (%.1f ms a frame)\n", 1000.0 / per, per);
    return 0;
}
