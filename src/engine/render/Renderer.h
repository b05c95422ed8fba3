// The 3-D renderer: draws every active camera of a scene with the meshes, lights, fog,
// particles, 3-D text and screen effects found in it. Created once a window's OpenGL context
// exists; the game never sees OpenGL.
//
// Per camera: clear, opaque and cut-out meshes (sorted by material, then near to far), then
// particles, water and blended meshes far to near, then the camera's screen effects. Cameras with
// a target texture draw first. After all cameras the overlay pass runs: the interface toolkit
// draws there, on top of the 3-D picture.
//
// A mesh is uploaded only when its `version` changed; meshes whose bounds lie outside a camera's
// view are not drawn. GPU copies of meshes that no longer exist are released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace ew {

class Camera;
class Scene;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int objectsDrawn = 0;
    int objectsCulled = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    int particles = 0;
    std::int64_t triangles = 0;
    std::size_t uploadedBytes = 0;
    // Wall time spent inside the driver's draw calls. With a software GL (llvmpipe) vertex work
    // runs there on the calling thread, so the renderer's own cost is the frame minus this.
    double driverDrawMillis = 0;
};

class Renderer {
public:
    // Needs the OpenGL context of a Window to be current. nullptr on failure, reason in *error.
    static std::unique_ptr<Renderer> Create(std::string* error);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The most recently created renderer that still exists; nullptr without a window (headless).
    static Renderer* Active();

    // Draws the scene into the window's framebuffer of this size (and into camera targets).
    virtual void Render(Scene& scene, int width, int height) = 0;

    // Draws one camera now, outside the frame, into its target texture (or the window's
    // framebuffer), with the scene's lights and settings; for pictures made once, such as the block
    // menu's icons. The camera needs not be active. Does not touch the frame's stats.
    virtual void RenderOnce(Scene& scene, Camera& camera) = 0;

    using OverlayPass = std::function<void(int width, int height)>;
    virtual void SetOverlayPass(OverlayPass pass) = 0;

    // The picture of the last Render, top row first. Call before the window swaps buffers.
    virtual bool ReadPixels(Image& out) = 0;
    // The current picture of a render texture.
    virtual bool ReadTexture(const std::shared_ptr<RenderTexture>& texture, Image& out) = 0;
    // The OpenGL texture name of a texture (uploaded if needed), for the interface toolkit.
    virtual std::uint32_t NativeTextureId(const std::shared_ptr<Texture2D>& texture) = 0;
    // Waits until the GPU has finished the submitted work (benchmarks).
    virtual void Finish() = 0;

    virtual const RenderStats& stats() const = 0;
    virtual std::size_t cachedMeshCount() const = 0;

protected:
    Renderer();
};

}  // namespace ew
