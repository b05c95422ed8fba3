// The OpenGL 3.3 core renderer. See Renderer.h for the order of work in a frame.
//
// Decisions:
// - One program draws every mesh; materials are uniform switches (cut-out, lighting, fog, the
//   water surface's world-space texture), so a chunk costs one draw call per non-empty mesh.
// - Front faces are clockwise (glFrontFace(GL_CW)) under a left-handed view and projection.
// - Mesh copies on the GPU are keyed by the Mesh object and re-uploaded when its version moves;
//   a copy whose Mesh is gone is released on the next sweep.
// - Point lights: the eight nearest the camera light the whole view.
// - At most two frames in flight: each frame ends with a fence, and the next but one waits for it.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Materials.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/private/ParticleSprites.h"
#include "engine/render/private/SceneCollector.h"
#include "engine/render/private/TextGeometry.h"
#include "engine/render/private/backend_gl.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

// The two light arrays built in BeginMeshProgram have this size, and no more than this many
// entries are sent to the program. A scene with 11 point lights in range of the sort uploads the
// nearest 8 and drops the other 3.
constexpr int kMaxPointLights = 8;

// Keyed by the raw Mesh address, so the weak owner is what tells a living mesh from a new one that
// was allocated at the same address. The version starts at all ones, so a fresh entry does not
// match and gets uploaded. The bounds are in the mesh's own space.
struct MeshGpu {
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = ~std::uint64_t{0};
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
};

// Serves both plain pictures and render textures. A nonzero fbo marks a render texture, which also
// has a depth renderbuffer; a plain picture has just the texture name.
struct TextureGpu {
    std::weak_ptr<Texture2D> owner;
    std::uint64_t version = ~std::uint64_t{0};
    GLuint texture = 0, fbo = 0, depth = 0;
    int width = 0, height = 0;
};

// Unlike TextureGpu, depth here is a texture and not a renderbuffer, because the effect pass
// samples it.
struct OffscreenTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// One visible mesh for one camera, rebuilt for each camera pass. The mesh pointer refers into
// meshes_; an unordered_map keeps element addresses through a rehash, so uploads later in the same
// collection do not invalidate it. Erasing the entry would, which is why Sweep must not run
// between collecting and drawing.
struct DrawItem {
    const MeshGpu* mesh = nullptr;
    Matrix4 model{1};
    MaterialInfo material;
    GLuint texture = 0;
    Vector4 tint{1};
    Vector2 uvOffset{0};
    float distance = 0;
};

enum class BlendedKind { Mesh, Particles, Text };
// A small sort key that lets three unlike sources share one far-to-near order. The index is into a
// list chosen by kind, so those lists must stay unchanged until the blended loop has finished.
struct BlendedItem {
    BlendedKind kind = BlendedKind::Mesh;
    int queue = 3000;
    float distance = 0;
    std::size_t index = 0;  // into draws, particle systems or texts
};

void PackVertex(gl::Vertex& v, const Vector3& p, const Vector3& n, const Vector2& uv, const Vector4& c) {
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    for (int i = 0; i < 4; ++i) {
        // Clamping comes first because a value above 1 would wrap when narrowed to a byte.
        // Rounding is to nearest: 0.5 gives 127.5, which is stored as 128.
        v.color[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }
}

// Halves an RGBA picture with an alpha-weighted box filter, so clear texels do not darken edges.
Image Halve(const Image& src) {
    // Rounds down with a floor of 1, the size rule OpenGL expects of successive mip levels: 5x1
    // becomes 2x1, then 1x1.
    Image dst(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < dst.height; ++y) {
        for (int x = 0; x < dst.width; ++x) {
            float rgb[3] = {0, 0, 0};
            float alpha = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters when one side is already 1: both samples on that axis then
                    // read the same row or column instead of running past the picture.
                    const std::uint8_t* p = src.At(std::min(src.width - 1, x * 2 + dx), std::min(src.height - 1, y * 2 + dy));
                    float a = p[3] / 255.0f;
                    for (int i = 0; i < 3; ++i) rgb[i] += p[i] * a;
                    alpha += a;
                }
            }
            std::uint8_t* q = dst.At(x, y);
            // Dividing by the summed alpha gives the colour of the visible texels. One opaque
            // texel of red 200 beside three clear ones keeps red 200, while its alpha becomes 1/4
            // of 255, stored as 64. With four clear texels the sum is zero, so the colour is set
            // to 0 to avoid a division by zero.
            for (int i = 0; i < 3; ++i) q[i] = alpha > 0 ? static_cast<std::uint8_t>(std::lround(rgb[i] / alpha)) : 0;
            q[3] = static_cast<std::uint8_t>(std::lround(alpha / 4.0f * 255.0f));
        }
    }
    return dst;
}

class GlRenderer final : public Renderer {
public:
    // Needs a current OpenGL context. On failure it returns early with some objects still unmade;
    // their names stay 0, and the destructor copes with that because deleting name 0 does nothing.
    bool Init(std::string* error) {
        // epoxy reports the version as ten times the major number plus the minor, so 3.3 reads as
        // 33 and 4.1 as 41.
        if (epoxy_gl_version() < 33) {
            if (error) *error = "OpenGL 3.3 or newer is needed, got " + std::to_string(epoxy_gl_version());
            return false;
        }
        if (!meshProgram_.Build(error) || !effectProgram_.Build(error)) return false;
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &dynamicVao_);
        glGenBuffers(1, &dynamicVbo_);
        glGenBuffers(1, &quadIbo_);
        glBindVertexArray(dynamicVao_);
        // Attribute pointers remember the buffer bound when they are set, so the dynamic buffer
        // has to be bound before SetVertexLayout. DrawQuads can then refill that buffer without
        // setting the layout again.
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        gl::SetVertexLayout();
        glBindVertexArray(0);

        // A single white texel stands in wherever a texture is missing, and for text, so the tint
        // and vertex colour come through unchanged. The upload happens later, on first use through
        // EnsureTexture.
        white_ = std::make_shared<Texture2D>(Image(1, 1));
        white_->image.SetColor(0, 0, Vector4(1));
        sprites_ = std::make_shared<Texture2D>(PaintParticleSprites());
        sprites_->filterMode = FilterMode::Bilinear;
        sprites_->wrapMode = WrapMode::Clamp;
        return true;
    }

    // Deletes GL objects directly, so the context they were made in must still be current when the
    // renderer is destroyed.
    ~GlRenderer() override {
        for (GLsync f : inFlight_) {
            if (f) glDeleteSync(f);
        }
        for (auto& [key, m] : meshes_) ReleaseMesh(m);
        for (auto& [key, t] : textures_) ReleaseTexture(t);
        ReleaseTarget(effectTarget_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &dynamicVao_);
        glDeleteBuffers(1, &dynamicVbo_);
        glDeleteBuffers(1, &quadIbo_);
        if (meshProgram_.id) glDeleteProgram(meshProgram_.id);
        if (effectProgram_.id) glDeleteProgram(effectProgram_.id);
    }

    void SetOverlayPass(OverlayPass pass) override { overlay_ = std::move(pass); }
    const RenderStats& stats() const override { return stats_; }
    std::size_t cachedMeshCount() const override { return meshes_.size(); }
    void Finish() override { glFinish(); }

    // The order matters: old frames are waited for before new work is recorded, Prepare fills
    // items_ before cameras are read from it, the overlay draws over the finished cameras, and the
    // fence comes last so that it covers the overlay's commands too.
    void Render(Scene& scene, int width, int height) override {
        WaitForFramesInFlight();
        stats_ = RenderStats{};
        ++frame_;
        screenWidth_ = std::max(1, width);
        screenHeight_ = std::max(1, height);
        Prepare(scene);

        // Sorting a copy leaves the collected list in its own order.
        std::vector<Camera*> cameras = items_.cameras;
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
            bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
            // Cameras that draw into textures run before the screen cameras, so a screen camera
            // showing such a texture sees this frame's picture. Within each group lower depth goes
            // first, and equal depths keep their collected order.
            if (at != bt) return at;
            return a->depth < b->depth;
        });

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth_, screenHeight_);
        bool anyScreenCamera = std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; });
        // Without a screen camera nothing else clears the window, and the back buffer would show
        // leftover contents under the overlay. The scissor test is turned off first because it
        // also limits glClear.
        if (!anyScreenCamera) {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (Camera* camera : cameras) RenderCamera(*camera);
        stats_.cameras = static_cast<int>(cameras.size());

        // The last camera may have left a texture target, a partial viewport or a scissor
        // rectangle behind. The overlay gets the whole window instead.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth_, screenHeight_);
        glDisable(GL_SCISSOR_TEST);
        if (overlay_) overlay_(screenWidth_, screenHeight_);
        // Runs after the cameras are done, when no DrawItem is needed any more. At 60 frames a
        // second this is about every two seconds, so a dead mesh's buffers can outlive it by that
        // long.
        if (frame_ % 120 == 0) Sweep();
        inFlight_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    }

    // A driver may queue frames without limit (Mesa's software renderer does, and each queued
    // frame holds its command stream and buffers: gigabytes in a long windowed run). Before a new
    // frame is recorded, wait until at most kMaxFramesInFlight - 1 earlier frames are unfinished.
    void WaitForFramesInFlight() {
        // With a limit of 2 the loop leaves at most one fence, and the fence Render adds at its
        // end brings the count back to 2.
        while (inFlight_.size() >= kMaxFramesInFlight) {
            GLsync oldest = inFlight_.front();
            inFlight_.pop_front();
            if (!oldest) continue;
            // The flush bit on the first wait makes sure the fence has been sent to the driver; an
            // unflushed fence might not signal at all. Each wait lasts up to one second and is
            // repeated on a timeout. A failed wait also ends the loop, so an error cannot hang the
            // frame.
            GLenum r = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
            while (r == GL_TIMEOUT_EXPIRED) r = glClientWaitSync(oldest, 0, 1'000'000'000ull);
            glDeleteSync(oldest);
        }
    }

    void RenderOnce(Scene& scene, Camera& camera) override {
        // the stats and the screen size belong to the frame being drawn: leave them alone
        Prepare(scene);
        // Draws the given camera whether or not the scene's collected list contains it. The window
        // framebuffer and full viewport are put back afterwards, so drawing that follows goes to
        // the screen.
        RenderCamera(camera);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth_, screenHeight_);
        glDisable(GL_SCISSOR_TEST);
    }

    // Reads the back buffer, so it has to be called before the buffers are swapped; after a swap
    // its contents are undefined. The picture has the size given to the last Render call.
    bool ReadPixels(Image& out) override {
        out = Image(screenWidth_, screenHeight_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // RGBA rows are multiples of four bytes anyway, but an alignment of 1 states that rows in
        // the Image follow one another without padding. OpenGL delivers the bottom row first,
        // hence the flip below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screenWidth_, screenHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
        out.FlipVertically();
        return glGetError() == GL_NO_ERROR;
    }

    bool ReadTexture(const std::shared_ptr<RenderTexture>& texture, Image& out) override {
        if (!texture) return false;
        // May create the target if no camera has drawn into it yet, in which case its contents are
        // undefined. A plain picture has no framebuffer and is refused by the check that follows.
        TextureGpu& t = EnsureTexture(texture);
        if (!t.fbo) return false;
        out = Image(t.width, t.height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        out.FlipVertically();
        return glGetError() == GL_NO_ERROR;
    }

    std::uint32_t NativeTextureId(const std::shared_ptr<Texture2D>& texture) override {
        return texture ? EnsureTexture(texture).texture : 0;
    }

private:
    // Must run before any camera is drawn: it refreshes the item lists, settings and clock that
    // the draw methods read from members.
    void Prepare(Scene& scene) {
        // A scene without an engine still gets a moving clock, counted as 60 frames a second:
        // frame 90 gives 1.5 seconds.
        time_ = scene.engine() ? static_cast<float>(scene.engine()->time()) : static_cast<float>(frame_) / 60.0f;
        collector_.Collect(scene, items_);
        // Takes a copy of the values, so drawing does not depend on the settings component
        // afterwards. A scene without one uses the defaults.
        settings_ = items_.settings ? static_cast<const RenderSettingsValues&>(*items_.settings) : RenderSettingsValues{};
        // Names are looked up afresh after each Prepare. This is how a replaced or edited texture
        // is noticed, since a hit in this map skips the version check in EnsureTexture.
        textureIds_.clear();
    }

    // ---- resources -------------------------------------------------------------------------

    MeshGpu& EnsureMesh(const std::shared_ptr<Mesh>& mesh) {
        MeshGpu& m = meshes_[mesh.get()];
        auto owner = m.owner.lock();
        if (owner == mesh && m.version == mesh->version) return m;
        if (owner != mesh) {
            // a new Mesh at the address of a freed one: start over
            ReleaseMesh(m);
            m = MeshGpu{};
            m.owner = mesh;
        }
        Upload(*mesh, m);
        return m;
    }

    // Fills the existing buffers again when the mesh has changed. The buffer names stay the same,
    // so the vertex array made on the first upload remains valid. Also refreshes the bounds used
    // for culling.
    void Upload(const Mesh& mesh, MeshGpu& m) {
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            gl::SetVertexLayout();
            // The element buffer binding is stored in the vertex array, so it is made while the
            // array is bound and the array is released with it in place. Unbinding the buffer
            // first would leave the array without indices.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBindVertexArray(0);
        }
        const std::size_t n = mesh.vertices.size();
        const std::vector<Vector3>* normals = &mesh.normals;
        if (mesh.normals.size() != n) {
            // meshes that keep no normals of their own (chunk terrain) get them here
            Mesh::ComputeNormals(mesh.vertices, mesh.triangles, normalScratch_);
            normals = &normalScratch_;
        }
        vertexScratch_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Missing or short uv and colour lists are allowed: vertices past their end get uv 0
            // and opaque white, which leaves texture and tint unaltered.
            Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
            Vector4 c = i < mesh.colors.size() ? mesh.colors[i] : Vector4(1);
            PackVertex(vertexScratch_[i], mesh.vertices[i], (*normals)[i], uv, c);
        }
        indexScratch_.clear();
        indexScratch_.reserve(mesh.triangles.size());
        // Stepping whole triangles drops one or two leftover indices at the end. A triangle with a
        // bad index is skipped as a whole, so the following ones keep their grouping.
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            auto ok = [n](int v) { return v >= 0 && static_cast<std::size_t>(v) < n; };
            if (!ok(a) || !ok(b) || !ok(c)) continue;  // a bad index would read outside the buffer
            indexScratch_.push_back(static_cast<std::uint32_t>(a));
            indexScratch_.push_back(static_cast<std::uint32_t>(b));
            indexScratch_.push_back(static_cast<std::uint32_t>(c));
        }
        // Binding an element buffer would otherwise be recorded in whichever vertex array happens
        // to be bound, and that mesh would then draw with the wrong indices.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(gl::Vertex)), vertexScratch_.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                     indexScratch_.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m.indexCount = static_cast<GLsizei>(indexScratch_.size());
        m.bounds = ComputeBounds(mesh.vertices);
        // Recording the version last marks the copy as current; EnsureMesh then returns it without
        // work until the mesh's version changes.
        m.version = mesh.version;
        ++stats_.meshUploads;
        // Counts vertex and index bytes: 24 vertices of 36 bytes and 36 indices of 4 bytes add 864
        // + 144 = 1008.
        stats_.uploadedBytes += n * sizeof(gl::Vertex) + indexScratch_.size() * sizeof(std::uint32_t);
    }

    // Frees the GL names but leaves the owner and version alone. Callers either reset the entry or
    // erase it.
    static void ReleaseMesh(MeshGpu& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // Follows the scheme of EnsureMesh: same owner and version is a hit, a different owner means
    // the address was reused. A miss binds GL_TEXTURE_2D directly, bypassing the boundTexture_
    // cache, so callers must not rely on the binding they had before.
    TextureGpu& EnsureTexture(const std::shared_ptr<Texture2D>& texture) {
        TextureGpu& t = textures_[texture.get()];
        auto owner = t.owner.lock();
        if (owner == texture && t.version == texture->version) return t;
        if (owner != texture) {
            ReleaseTexture(t);
            t = TextureGpu{};
            t.owner = texture;
        }
        if (auto* rt = dynamic_cast<RenderTexture*>(texture.get())) {
            // A version change alone does not rebuild the target, which keeps the picture drawn
            // into it. A new size needs new storage, and the old contents are lost.
            if (!t.fbo || t.width != rt->width() || t.height != rt->height()) CreateRenderTarget(*rt, t);
        } else {
            UploadTexture(*texture, t);
        }
        t.version = texture->version;
        return t;
    }

    // Applies to the texture currently bound. The mipmapped filters need a complete mip chain, so
    // the flag must say whether levels beyond 0 were uploaded. Point filtering keeps hard texels
    // within a level but still blends between levels.
    static void ApplySampling(const Texture2D& tex, bool mipmapped) {
        bool point = tex.filterMode == FilterMode::Point;
        GLint minFilter = point ? (mipmapped ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST)
                                : (mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        GLint wrap = tex.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    void UploadTexture(const Texture2D& tex, TextureGpu& t) {
        if (!t.texture) glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Images are stored top row first; OpenGL's v = 0 is the bottom row, so rows go up flipped.
        Image level = tex.image;
        // An empty picture becomes one texel, so the texture still has a usable level 0.
        if (level.empty()) level = Image(1, 1);
        level.FlipVertically();
        int levels = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
        // Stops at the requested number of levels or at 1x1, whichever comes first. A 16x16
        // picture asking for 2 gets 8x8 and 4x4; one asking for 10 stops after level 4.
        for (int i = 1; i <= tex.mipLevels && (level.width > 1 || level.height > 1); ++i) {
            level = Halve(level);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.pixels.data());
            levels = i;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // OpenGL otherwise expects mips down to 1x1 and treats a shorter chain as incomplete when
        // a mipmap filter is set. Naming the last uploaded level makes a partial chain valid.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        ApplySampling(tex, levels > 0);
        t.width = tex.width();
        t.height = tex.height();
        ++stats_.textureUploads;
    }

    // Releases the previous objects first but keeps the entry's owner, so it still belongs to the
    // same RenderTexture. It ends with the window framebuffer bound, so RenderCamera resolves its
    // target before binding one.
    void CreateRenderTarget(const RenderTexture& rt, TextureGpu& t) {
        ReleaseTexture(t);
        t.width = std::max(1, rt.width());
        t.height = std::max(1, rt.height());
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // A null pointer reserves storage without filling it; the contents are undefined until a
        // camera clears and draws.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        ApplySampling(rt, false);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, rt.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              t.width, t.height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: render texture framebuffer is incomplete");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    static void ReleaseTexture(TextureGpu& t) {
        if (t.texture) glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t.texture = t.fbo = t.depth = 0;
    }

    // One target is shared by all cameras with effects and has the size of the camera's viewport,
    // not of the window. Two such cameras with different viewport sizes therefore recreate it in
    // turn. On a rebuild it leaves the new framebuffer bound.
    void EnsureEffectTarget(int w, int h) {
        if (effectTarget_.fbo && effectTarget_.width == w && effectTarget_.height == h) return;
        ReleaseTarget(effectTarget_);
        effectTarget_.width = w;
        effectTarget_.height = h;
        glGenTextures(1, &effectTarget_.color);
        glBindTexture(GL_TEXTURE_2D, effectTarget_.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenTextures(1, &effectTarget_.depth);
        glBindTexture(GL_TEXTURE_2D, effectTarget_.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Depth is sampled without filtering, since a blend of a near and a far depth would name a
        // distance where nothing is.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &effectTarget_.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, effectTarget_.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, effectTarget_.color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, effectTarget_.depth, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: screen effect framebuffer is incomplete");
        }
    }

    // Resets the whole struct, sizes included, so the next EnsureEffectTarget cannot take it for a
    // match.
    static void ReleaseTarget(OffscreenTarget& t) {
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteTextures(1, &t.depth);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        t = OffscreenTarget{};
    }

    // Drops GPU copies whose Mesh or Texture2D no longer exists.
    void Sweep() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.owner.expired()) {
                ReleaseMesh(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textCache_.begin(); it != textCache_.end();) {
            // Text entries hold no weak owner, so an entry is kept if its pointer is in the latest
            // collected list. The pointer is just compared, not followed, which is fine for a
            // TextMesh that has been destroyed.
            bool live = std::find(items_.texts.begin(), items_.texts.end(), it->first) != items_.texts.end();
            it = live ? std::next(it) : textCache_.erase(it);
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.owner.expired()) {
                ReleaseTexture(it->second);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Resolves a material's texture name to a GL name, remembering the answer until the next
    // Prepare. An unknown name yields the white texel, and that answer is remembered too, so a
    // missing texture costs one library lookup per Prepare.
    GLuint TextureFor(const std::string& name, MaterialKind kind) {
        // Both branches are const std::string objects, so the reference binds to one of them
        // without a copy. That is why the default water name is a member and not a literal.
        const std::string& key = name.empty() && kind == MaterialKind::Water ? waterName_ : name;
        auto it = textureIds_.find(key);
        if (it != textureIds_.end()) return it->second;
        std::shared_ptr<Texture2D> tex = TextureLibrary::Find(key);
        GLuint id = EnsureTexture(tex ? tex : white_).texture;
        textureIds_.emplace(key, id);
        return id;
    }

    // ---- drawing ---------------------------------------------------------------------------

    void RenderCamera(Camera& camera) {
        GLuint targetFbo = 0;
        int tw = screenWidth_, th = screenHeight_;
        if (camera.targetTexture) {
            TextureGpu& t = EnsureTexture(camera.targetTexture);
            targetFbo = t.fbo;
            tw = t.width;
            th = t.height;
        }
        const ViewportRect& r = camera.rect;
        int vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * tw));
        int vy = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * th));
        // The size is limited to what is left after the offset, so the rectangle stays inside the
        // target: on a 1920 wide target, x 0.5 with width 0.75 is cut to 0.5, giving 960 pixels
        // from 960. The floor of 1 keeps the aspect division and the effect target valid.
        int vw = std::max(1, static_cast<int>(std::lround(std::clamp(r.width, 0.0f, 1.0f - std::clamp(r.x, 0.0f, 1.0f)) * tw)));
        int vh = std::max(1, static_cast<int>(std::lround(std::clamp(r.height, 0.0f, 1.0f - std::clamp(r.y, 0.0f, 1.0f)) * th)));

        const CameraEffects* effects = camera.GetComponent<CameraEffects>();
        bool useEffects = effects && effects->enabled() && effects->anyEnabled();
        if (useEffects) {
            EnsureEffectTarget(vw, vh);
            glBindFramebuffer(GL_FRAMEBUFFER, effectTarget_.fbo);
            glViewport(0, 0, vw, vh);
            // The effect target is exactly viewport sized, so drawing starts at its origin. The
            // offset vx, vy is applied later, when ApplyEffects writes to the real target.
            glScissor(0, 0, vw, vh);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
            glViewport(vx, vy, vw, vh);
            glScissor(vx, vy, vw, vh);
        }
        // glClear ignores the viewport but obeys the scissor, so this is what keeps one camera
        // from clearing another's part of a split screen.
        glEnable(GL_SCISSOR_TEST);
        Vector4 bg = camera.backgroundColor;
        // a texture target keeps the background's alpha, so a menu picture can be see-through
        glClearColor(bg.r, bg.g, bg.b, camera.targetTexture && !useEffects ? bg.a : 1.0f);
        // glClear leaves depth untouched while depth writes are masked off, so the mask has to be
        // open before the clear below.
        glDepthMask(GL_TRUE);
        // With effects on, colour and depth are cleared whatever the camera asks for, because the
        // shared target may still hold another camera's picture.
        if (camera.clearFlags == CameraClearFlags::SolidColor || useEffects) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }

        float aspect = static_cast<float>(vw) / static_cast<float>(vh);
        Matrix4 view = camera.ViewMatrix();
        Matrix4 proj = camera.ProjectionMatrix(aspect);
        Matrix4 viewProj = proj * view;
        Frustum frustum = Frustum::FromMatrix(viewProj);
        Vector3 camPos = camera.transform().position();
        Quaternion camRot = camera.transform().rotation();

        // Sets the per-camera uniforms and selects texture unit 0 before CollectDraws, whose
        // uploads bind textures on the active unit. The texture cache is still empty after those
        // uploads, so the first draw binds its own texture.
        BeginMeshProgram(viewProj, camPos, camera.farClipPlane);
        CollectDraws(camera, frustum, camPos);

        // solid things: by material and texture, then near to far
        std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material.queue != b.material.queue) return a.material.queue < b.material.queue;
            // Grouping equal textures lets BindTexture skip repeated binds. Near to far within a
            // group lets the depth test reject hidden pixels before they are shaded.
            if (a.texture != b.texture) return a.texture < b.texture;
            return a.distance < b.distance;
        });
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const DrawItem& d : opaque_) DrawMesh(d);

        // blended things: far to near
        blended_.clear();
        for (std::size_t i = 0; i < transparent_.size(); ++i) {
            blended_.push_back({BlendedKind::Mesh, transparent_[i].material.queue, transparent_[i].distance, i});
        }
        for (std::size_t i = 0; i < items_.particleSystems.size(); ++i) {
            const ParticleSystem* ps = items_.particleSystems[i];
            if (ps->particles().empty() || !InMask(camera, *ps)) continue;
            // Particles and text sit at queue 3000, so a blended mesh with a lower queue draws
            // before them and one with a higher queue after them, whatever the distance. Distance
            // is measured from the object's origin, so a whole particle system sorts as one.
            blended_.push_back({BlendedKind::Particles, 3000, glm::distance(ps->transform().position(), camPos), i});
        }
        for (std::size_t i = 0; i < items_.texts.size(); ++i) {
            const TextMesh* t = items_.texts[i];
            if (t->text.empty() || !InMask(camera, *t)) continue;
            blended_.push_back({BlendedKind::Text, 3000, glm::distance(t->transform().position(), camPos), i});
        }
        std::stable_sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) {
            // The queue outranks distance. At equal queue and distance the stable sort keeps the
            // order of insertion: meshes, particles, text.
            if (a.queue != b.queue) return a.queue < b.queue;
            return a.distance > b.distance;
        });
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in see-through texture targets.
        // Drawing alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75; using the colour factors for
        // alpha would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended things are still hidden by solid ones in front, but do not write depth, so they
        // cannot cut holes in each other.
        glDepthMask(GL_FALSE);
        for (const BlendedItem& b : blended_) {
            switch (b.kind) {
                case BlendedKind::Mesh: DrawMesh(transparent_[b.index]); break;
                case BlendedKind::Particles: DrawParticles(*items_.particleSystems[b.index], camRot); break;
                case BlendedKind::Text: DrawText(*items_.texts[b.index], camRot); break;
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);

        if (useEffects) ApplyEffects(*effects, camera, targetFbo, vx, vy, vw, vh);
        glDisable(GL_SCISSOR_TEST);
        if (camera.targetTexture) camera.targetTexture->lastRenderedFrame = frame_;
    }

    // A layer outside 0..31 has no bit in the mask and is shown to every camera; the range test
    // also keeps the shift valid. For layer 5 and mask 0x21 the shifted value is 1, so its lowest
    // bit is set and the object is drawn.
    static bool InMask(const Camera& camera, const Component& c) {
        int layer = c.gameObject()->layer;
        return layer < 0 || layer > 31 || ((camera.cullingMask >> layer) & 1u) != 0;
    }

    // Sorts the renderers this camera can see into opaque_ and transparent_, replacing the
    // previous camera's lists. Cheap rejections come first, and material and texture lookups wait
    // until after culling.
    void CollectDraws(const Camera& camera, const Frustum& frustum, const Vector3& camPos) {
        opaque_.clear();
        transparent_.clear();
        for (MeshRenderer* r : items_.renderers) {
            if (!InMask(camera, *r)) continue;
            const MeshFilter* filter = r->GetComponent<MeshFilter>();
            if (!filter || !filter->mesh || filter->mesh->triangles.empty()) continue;
            // The upload comes before the frustum test because the bounds are computed with it. A
            // mesh that is out of view is therefore uploaded as well.
            const MeshGpu& gpu = EnsureMesh(filter->mesh);
            if (gpu.indexCount == 0) continue;
            DrawItem d;
            d.model = r->transform().localToWorldMatrix();
            // Moves the local box into world space, where the frustum planes are. Its centre also
            // gives the sorting distance, which suits meshes whose origin lies at a corner.
            Bounds world = gpu.bounds.Transformed(d.model);
            if (!frustum.Intersects(world)) {
                ++stats_.objectsCulled;
                continue;
            }
            d.mesh = &gpu;
            d.material = MaterialFor(r->material);
            d.texture = TextureFor(r->mainTexture, d.material.kind);
            d.tint = r->color;
            d.uvOffset = r->textureOffset;
            Vector3 c = world.center();
            d.distance = glm::distance(c, camPos);
            ++stats_.objectsDrawn;
            (d.material.blended ? transparent_ : opaque_).push_back(d);
        }
    }

    // Sets what stays the same for the whole camera pass. It also forgets the cached texture and
    // culling state, since uploads, effects or the overlay may have changed the real GL state
    // since the last pass.
    void BeginMeshProgram(const Matrix4& viewProj, const Vector3& camPos, float farClip) {
        const gl::MeshProgram& p = meshProgram_;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(p.tex, 0);
        glUniform3fv(p.camPos, 1, glm::value_ptr(camPos));
        glUniform1f(p.time, time_);
        Vector3 ambient = Vector3(settings_.ambientLight) * settings_.ambientIntensity;
        glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
        // Without a directional light the black colour removes the sun's share, and the direction
        // still holds a valid unit vector.
        Vector3 sunDir(0, -1, 0), sunColor(0);
        std::vector<const Light*> points;
        bool haveSun = false;
        for (const Light* l : items_.lights) {
            if (l->type == LightType::Directional) {
                // The first directional light in the collected list is the sun; later ones are
                // ignored, not added.
                if (haveSun) continue;
                haveSun = true;
                sunDir = glm::normalize(l->transform().forward());
                sunColor = Vector3(l->color) * l->intensity;
            } else if (l->intensity > 0 && l->range > 0) {
                points.push_back(l);
            }
        }
        glUniform3fv(p.sunDir, 1, glm::value_ptr(sunDir));
        glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
        std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
            return glm::distance(a->transform().position(), camPos) < glm::distance(b->transform().position(), camPos);
        });
        int count = std::min<int>(kMaxPointLights, static_cast<int>(points.size()));
        Vector4 posRange[kMaxPointLights];
        Vector3 colors[kMaxPointLights];
        for (int i = 0; i < count; ++i) {
            // Position and range share one vector, with the range in w, so each light needs one
            // array element here and one for its colour.
            posRange[i] = Vector4(points[static_cast<std::size_t>(i)]->transform().position(), points[static_cast<std::size_t>(i)]->range);
            colors[i] = Vector3(points[static_cast<std::size_t>(i)]->color) * points[static_cast<std::size_t>(i)]->intensity * 0.5f;
        }
        glUniform1i(p.pointCount, count);
        if (count > 0) {
            glUniform4fv(p.pointPosRange, count, glm::value_ptr(posRange[0]));
            glUniform3fv(p.pointColor, count, glm::value_ptr(colors[0]));
        }
        Vector3 fogColor(settings_.fogColor);
        glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor));
        // The start is a fraction of the far plane: fogStart 0.25 with a far plane at 400 gives
        // fog from 100 to 400.
        glUniform2f(p.fogRange, settings_.fogStart * farClip, farClip);
        fogEnabled_ = settings_.fog;
        // No real texture is expected to have the name ~0u, and -1 matches neither culling state,
        // so the first BindTexture and SetCull of the pass reach OpenGL.
        boundTexture_ = ~0u;
        cullState_ = -1;
        glActiveTexture(GL_TEXTURE0);
    }

    // Skips GL calls when the state is already right. Code that changes culling directly has to
    // set cullState_ back to -1, as ApplyEffects does.
    void SetCull(bool twoSided) {
        int want = twoSided ? 0 : 1;
        if (cullState_ == want) return;
        cullState_ = want;
        if (twoSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
    }

    void BindTexture(GLuint id) {
        if (boundTexture_ == id) return;
        boundTexture_ = id;
        glBindTexture(GL_TEXTURE_2D, id);
    }

    // Sets every material switch on each draw, so no value leaks from the previous material. Fog
    // needs both the material's flag and the scene's setting.
    void SetMaterialUniforms(const MaterialInfo& m, const Vector4& tint) {
        const gl::MeshProgram& p = meshProgram_;
        glUniform4fv(p.tint, 1, glm::value_ptr(tint));
        glUniform1f(p.alphaCut, m.alphaCut);
        glUniform1i(p.lit, m.lit ? 1 : 0);
        glUniform1i(p.fog, m.fogged && fogEnabled_ ? 1 : 0);
        glUniform1i(p.water, m.worldSpaceUv ? 1 : 0);
    }

    void DrawMesh(const DrawItem& d) {
        const gl::MeshProgram& p = meshProgram_;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
        // The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by
        // 2, the normal (1,1,0) becomes (0.5,1,0), and the surface direction (1,-1,0) becomes
        // (2,-1,0); their dot product is still 0.
        glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        SetMaterialUniforms(d.material, d.tint);
        glUniform2fv(p.uvOffset, 1, glm::value_ptr(d.uvOffset));
        SetCull(d.material.twoSided);
        BindTexture(d.texture);
        glBindVertexArray(d.mesh->vao);
        auto start = std::chrono::steady_clock::now();
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        // Measures the time the CPU spends inside the draw call. The GPU may do the work later, so
        // this is not GPU time.
        stats_.driverDrawMillis += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++stats_.drawCalls;
        stats_.triangles += d.mesh->indexCount / 3;
    }

    // Streams quads (four vertices each) through the dynamic buffer and draws them.
    void DrawQuads(const std::vector<gl::Vertex>& vertices) {
        std::size_t quads = vertices.size() / 4;
        if (quads == 0) return;
        // Has to be bound first, because the element buffer binding below is stored in it.
        glBindVertexArray(dynamicVao_);
        if (quads > quadCapacity_) {
            // The indices follow a fixed pattern, so they are rebuilt just when more quads are
            // needed than before. Growth is generous to keep that rare: 10 quads first make room
            // for 256, and a later 300 for 768.
            quadCapacity_ = std::max<std::size_t>(quads, quadCapacity_ * 2 + 256);
            std::vector<std::uint32_t> idx;
            idx.reserve(quadCapacity_ * 6);
            for (std::uint32_t q = 0; q < quadCapacity_; ++q) {
                std::uint32_t b = q * 4;
                // Splits each quad along the diagonal from corner 0 to corner 2, so callers must
                // give the corners in order around the edge. Quad 1 uses vertices 4,5,6 and 4,6,7.
                for (std::uint32_t o : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(b + o);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        // Replaces the whole storage on each call, so the driver can give earlier draws from this
        // buffer their old data while the new data goes to fresh memory.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(gl::Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<std::int64_t>(quads * 2);
    }

    // Builds one camera-facing quad per particle on the CPU and draws the system in a single call.
    // Must run inside the blended pass, with the mesh program in use.
    void DrawParticles(const ParticleSystem& ps, const Quaternion& camRot) {
        Vector3 right = camRot * Vector3(1, 0, 0);
        Vector3 up = camRot * Vector3(0, 1, 0);
        Vector3 normal = camRot * Vector3(0, 0, -1);
        Matrix4 model = ps.simulateInWorldSpace ? Matrix4(1) : ps.transform().localToWorldMatrix();
        float cell = 1.0f / static_cast<float>(kParticleShapeCount);
        // The sprite sheet holds its shapes side by side at equal width. Were there four shapes,
        // shape 2 would span u from 0.5 to 0.75.
        float u0 = static_cast<float>(static_cast<int>(ps.shape)) * cell, u1 = u0 + cell;
        quadScratch_.clear();
        for (const Particle& p : ps.particles()) {
            float h = ps.SizeAt(p) * 0.5f;
            Vector4 c = ps.ColorAt(p);
            float a = glm::radians(p.rotation);
            // Turns the quad in the camera's plane and scales it by half the size. At 90 degrees
            // rr becomes up and uu becomes minus right, so the sprite is a quarter turn round.
            Vector3 rr = (right * std::cos(a) + up * std::sin(a)) * h;
            Vector3 uu = (up * std::cos(a) - right * std::sin(a)) * h;
            if (ps.shape == ParticleShape::Drop || ps.shape == ParticleShape::Heart) {  // keep upright
                rr = right * h;
                uu = up * h;
            }
            gl::Vertex v[4];
            // The corners run lower left, upper left, upper right, lower right, the order
            // DrawQuads' index pattern needs.
            PackVertex(v[0], p.position - rr - uu, normal, {u0, 0}, c);
            PackVertex(v[1], p.position - rr + uu, normal, {u0, 1}, c);
            PackVertex(v[2], p.position + rr + uu, normal, {u1, 1}, c);
            PackVertex(v[3], p.position + rr - uu, normal, {u1, 0}, c);
            quadScratch_.insert(quadScratch_.end(), v, v + 4);
        }
        stats_.particles += ps.particleCount();
        const gl::MeshProgram& p = meshProgram_;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        glm::mat3 identity(1);
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(identity));
        MaterialInfo m;
        m.lit = false;
        m.fogged = true;
        m.alphaCut = 0.01f;
        SetMaterialUniforms(m, Vector4(1));
        SetCull(true);
        BindTexture(EnsureTexture(sprites_).texture);
        // Additive particles brighten what lies behind them. The normal blend function is restored
        // after the draw, because later items in the blended loop count on it.
        if (ps.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        DrawQuads(quadScratch_);
        if (ps.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Lays out glyph quads once and reuses them until the text, size or anchor changes. Colour
    // goes in through the tint uniform, so changing it needs no new layout.
    void DrawText(const TextMesh& t, const Quaternion& camRot) {
        auto& cached = textCache_[&t];
        // A new entry starts with empty text, and RenderCamera skips empty texts, so the first
        // draw builds the corners. Comparing contents also covers a new TextMesh at a reused
        // address.
        if (cached.text != t.text || cached.size != t.characterSize || cached.anchor != t.anchor) {
            cached.text = t.text;
            cached.size = t.characterSize;
            cached.anchor = t.anchor;
            cached.corners = BuildTextQuads(t.text, t.characterSize, t.anchor);
        }
        quadScratch_.clear();
        for (const Vector3& c : cached.corners) {
            gl::Vertex v;
            PackVertex(v, c, Vector3(0, 0, -1), Vector2(0), Vector4(1));
            quadScratch_.push_back(v);
        }
        Matrix4 model = t.transform().localToWorldMatrix();
        if (t.faceCamera) {
            // Replaces the object's rotation with the camera's but keeps its position and scale,
            // so the text stays parallel to the screen.
            model = glm::translate(Matrix4(1), t.transform().position()) * glm::mat4_cast(camRot) *
                    glm::scale(Matrix4(1), t.transform().lossyScale());
        }
        const gl::MeshProgram& p = meshProgram_;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        glm::mat3 identity(1);
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(identity));
        MaterialInfo m;
        m.lit = false;
        SetMaterialUniforms(m, t.color);
        SetCull(true);
        BindTexture(EnsureTexture(white_).texture);
        DrawQuads(quadScratch_);
    }

    // Draws the finished picture from the effect target into the camera's rectangle of the real
    // target, with depth bound as a second input. It covers the rectangle whole, so depth test,
    // blending and culling are off.
    void ApplyEffects(const CameraEffects& fx, const Camera& camera, GLuint targetFbo, int vx, int vy, int vw, int vh) {
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        cullState_ = -1;
        const gl::EffectProgram& p = effectProgram_;
        glUseProgram(p.id);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, effectTarget_.depth);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, effectTarget_.color);
        // The line above bound a texture without BindTexture, so the cached name is no longer true
        // and is dropped.
        boundTexture_ = ~0u;
        glUniform1i(p.scene, 0);
        glUniform1i(p.depth, 1);
        glUniform1f(p.time, time_);
        glUniform2f(p.resolution, static_cast<float>(vw), static_cast<float>(vh));
        glUniform2f(p.clip, camera.nearClipPlane, camera.farClipPlane);
        glUniform1i(p.colorAdjust, fx.colorAdjust.enabled ? 1 : 0);
        glUniform1f(p.brightness, fx.colorAdjust.brightness);
        glUniform1f(p.contrast, fx.colorAdjust.contrast);
        glUniform1f(p.saturation, fx.colorAdjust.saturation);
        glUniform4fv(p.tint, 1, glm::value_ptr(fx.colorAdjust.tint));
        glUniform1i(p.underwater, fx.underwater.enabled ? 1 : 0);
        Vector3 wc(fx.underwater.color);
        glUniform3fv(p.waterColor, 1, glm::value_ptr(wc));
        glUniform1f(p.density, fx.underwater.density);
        glUniform1f(p.wobble, fx.underwater.wobble);
        glUniform1i(p.drops, fx.waterDrops.enabled ? 1 : 0);
        glUniform1f(p.dropStrength, fx.waterDrops.distortion);
        // A core profile refuses to draw without a vertex array, even when no attributes are read.
        // This one has none enabled, so the three vertices carry no buffer data.
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
    }

    // The first three fields are the inputs that produced the corners, four per quad; DrawText
    // compares them to decide on a rebuild.
    struct CachedText {
        std::string text;
        float size = 0;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        std::vector<Vector3> corners;
    };

    gl::MeshProgram meshProgram_;
    gl::EffectProgram effectProgram_;
    GLuint emptyVao_ = 0, dynamicVao_ = 0, dynamicVbo_ = 0, quadIbo_ = 0;
    // Quads that quadIbo_ has indices for. It grows and does not shrink.
    std::size_t quadCapacity_ = 0;
    // Raw pointers serve as keys for lookup and are not followed; the weak owner inside each entry
    // decides whether the mesh is still alive.
    std::unordered_map<const Mesh*, MeshGpu> meshes_;
    std::unordered_map<const Texture2D*, TextureGpu> textures_;
    std::unordered_map<std::string, GLuint> textureIds_;
    std::unordered_map<const TextMesh*, CachedText> textCache_;
    OffscreenTarget effectTarget_;
    std::shared_ptr<Texture2D> white_, sprites_;
    const std::string waterName_ = "Water";
    SceneCollector collector_;
    SceneItems items_;
    RenderSettingsValues settings_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<BlendedItem> blended_;
    // Scratch vectors are members so that their memory is reused from draw to draw. Their contents
    // are valid just within the method that fills them.
    std::vector<gl::Vertex> vertexScratch_, quadScratch_;
    std::vector<std::uint32_t> indexScratch_;
    std::vector<Vector3> normalScratch_;
    OverlayPass overlay_;
    RenderStats stats_;
    std::int64_t frame_ = 0;
    static constexpr std::size_t kMaxFramesInFlight = 2;
    std::deque<GLsync> inFlight_;  // fences after each frame's last command, oldest first
    int screenWidth_ = 1, screenHeight_ = 1;
    float time_ = 0;
    bool fogEnabled_ = true;
    GLuint boundTexture_ = ~0u;
    int cullState_ = -1;
};

}  // namespace

// Returns null with the reason in error when Init fails. The half-built renderer is destroyed on
// that path, which also leaves Active() null.
std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    auto r = std::make_unique<GlRenderer>();
    if (!r->Init(error)) return nullptr;
    return r;
}

namespace {
// A static inside a function is created on first use, so it is ready even if a renderer is made
// during static initialisation.
Renderer*& ActiveRenderer() {
    static Renderer* active = nullptr;
    return active;
}
}  // namespace

// The renderer constructed last becomes the active one.
Renderer::Renderer() { ActiveRenderer() = this; }
Renderer::~Renderer() {
    // The test lets an older renderer be destroyed without clearing a newer one that has taken its
    // place.
    if (ActiveRenderer() == this) ActiveRenderer() = nullptr;
}
Renderer* Renderer::Active() { return ActiveRenderer(); }

}  // namespace ew
