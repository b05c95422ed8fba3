/*
 * Sets up the window, renderer and scene for rendering tests, and builds meshes and textures whose
 * drawn colours can be worked out in advance. The window and renderer are made once per suite and
 * held in statics, while each test gets a new engine whose render hook calls that renderer. A test
 * adds a camera and meshes to the engine's scene, then calls Draw, which runs one frame and reads
 * the pixels back. Meshes take their texture coordinates from a grid of 60 by 60 tiles, and the
 * grid texture fills each tile with the colour TileColour computes for it.
 */
#include "RenderFixture.h"

#include <cstdlib>

#include "engine/render/RenderSettings.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace ew::test {

std::unique_ptr<Window> RenderTest::window_;
std::unique_ptr<Renderer> RenderTest::renderer_;
std::string RenderTest::setupError_;

// Rows count down from the top of the v range: tile (2, 0) covers u from 2/60 to 3/60 and v from
// 59/60 to 1. The corners come in the order that AddFace and FloorMesh list their vertices, so
// changing one order means changing the others.
std::array<Vector2, 4> TileUvs(int x, int y) {
    const float tile = 1.0f / 60.0f;
    float uL = static_cast<float>(x) * tile, vB = static_cast<float>(59 - y) * tile;
    float uR = uL + tile, vT = vB + tile;
    return {Vector2(uR, vB), Vector2(uR, vT), Vector2(uL, vT), Vector2(uL, vB)};
}

void AddFace(Mesh& mesh, const Vector3& c, Face face, int tileX, int tileY) {
    const float h = 0.5f;
    float x = c.x, y = c.y, z = c.z;
    std::array<Vector3, 4> v;
    // In each case the corners are ordered so that the cross product of the first two edges points
    // out of the cube. Reordering them would flip the face's winding.
    switch (face) {
        case kUp: v = {{{x - h, y + h, z + h}, {x + h, y + h, z + h}, {x + h, y + h, z - h}, {x - h, y + h, z - h}}}; break;
        case kDown: v = {{{x - h, y - h, z - h}, {x + h, y - h, z - h}, {x + h, y - h, z + h}, {x - h, y - h, z + h}}}; break;
        case kNorth: v = {{{x + h, y - h, z + h}, {x + h, y + h, z + h}, {x - h, y + h, z + h}, {x - h, y - h, z + h}}}; break;
        case kEast: v = {{{x + h, y - h, z - h}, {x + h, y + h, z - h}, {x + h, y + h, z + h}, {x + h, y - h, z + h}}}; break;
        case kSouth: v = {{{x - h, y - h, z - h}, {x - h, y + h, z - h}, {x + h, y + h, z - h}, {x + h, y - h, z - h}}}; break;
        case kWest: v = {{{x - h, y - h, z + h}, {x - h, y + h, z + h}, {x - h, y + h, z - h}, {x - h, y - h, z - h}}}; break;
    }
    // The vertex count after this face is added. For the second face of a cube it is 8, giving
    // triangles 4, 5, 6 and 4, 6, 7. Faces share no vertices, so each keeps its own texture
    // corners and flat normal.
    int n = static_cast<int>(mesh.vertices.size()) + 4;
    mesh.vertices.insert(mesh.vertices.end(), v.begin(), v.end());
    for (int t : {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1}) mesh.triangles.push_back(t);
    auto uv = TileUvs(tileX, tileY);
    mesh.uv.insert(mesh.uv.end(), uv.begin(), uv.end());
}

std::shared_ptr<Mesh> CubeMesh(const Vector3& c, const std::array<int, 6>& tileColumns) {
    auto mesh = std::make_shared<Mesh>();
    // The loop index is cast to Face, so tileColumns must follow the order of that enum. All the
    // tiles come from row 0.
    for (int f = 0; f < 6; ++f) AddFace(*mesh, c, static_cast<Face>(f), tileColumns[static_cast<std::size_t>(f)], 0);
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> FloorMesh(float s, float y, int tileX, int tileY) {
    auto mesh = std::make_shared<Mesh>();
    // Same corner order as the upward cube face, so the floor faces up, with one tile stretched
    // over its full width of 2s.
    mesh->vertices = {{-s, y, s}, {s, y, s}, {s, y, -s}, {-s, y, -s}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto uv = TileUvs(tileX, tileY);
    mesh->uv.assign(uv.begin(), uv.end());
    mesh->RecalculateNormals();
    return mesh;
}

// Each channel is a remainder from 0 to 59 divided by 59, so it stays within 0 and 1. Tile (1, 0)
// gives 37/59, 20/59 and 50/59.
Vector4 TileColour(int x, int y) {
    // distinct, saturated colours per tile, all opaque
    return Vector4(static_cast<float>((x * 37 + y * 11) % 60) / 59.0f, static_cast<float>((x * 7 + y * 29 + 13) % 60) / 59.0f,
                   static_cast<float>((x * 19 + y * 43 + 31) % 60) / 59.0f, 1.0f);
}

std::shared_ptr<Texture2D> ColourGridTexture() {
    const int px = 4;
    auto tex = std::make_shared<Texture2D>(Image(60 * px, 60 * px));
    for (int ty = 0; ty < 60; ++ty)
        for (int tx = 0; tx < 60; ++tx)
            for (int y = 0; y < px; ++y)
                for (int x = 0; x < px; ++x) tex->image.SetColor(tx * px + x, ty * px + y, TileColour(tx, ty));
    // Point filtering and clamping keep neighbouring tiles from blending, so a sample is exactly
    // one tile's colour.
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = WrapMode::Clamp;
    return tex;
}

// The largest difference in any one of red, green and blue; alpha is ignored.
float ColourDistance(const Vector4& a, const Vector4& b) {
    Vector3 d = glm::abs(Vector3(a) - Vector3(b));
    return std::max(d.x, std::max(d.y, d.z));
}

void RenderTest::SetUpTestSuite() {
    // The tests run without a display: SDL's offscreen driver gives an EGL context on Mesa.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.width = 128;
    config.height = 96;
    config.vsync = false;
    window_ = Window::Create(config, &setupError_);
    // Tried only once a window exists, so setupError_ still holds the window's message if that
    // step failed.
    if (window_) renderer_ = Renderer::Create(&setupError_);
}

void RenderTest::TearDownTestSuite() {
    // The renderer goes first because its GPU objects have to be freed while the window's context
    // still exists.
    renderer_.reset();
    window_.reset();
}

void RenderTest::SetUp() {
    // No context is a failure, not a skip: the machines that run these tests can make one.
    ASSERT_TRUE(window_) << "no OpenGL 3.3 window under SDL's offscreen driver: " << setupError_;
    ASSERT_TRUE(renderer_) << "no renderer: " << setupError_;
    engine_ = std::make_unique<Engine>();
    // The size is read when the hook runs, not when it is set, so each Draw can use its own.
    engine_->SetRenderHook([this] { renderer_->Render(engine_->scene(), width_, height_); });
    // Registered again for each test because TearDown empties the library.
    TextureLibrary::Register("Grid", ColourGridTexture());
    auto white = std::make_shared<Texture2D>(Image(1, 1));
    white->image.SetColor(0, 0, Vector4(1));
    TextureLibrary::Register("White", white);
}

void RenderTest::TearDown() {
    engine_.reset();
    TextureLibrary::Clear();
}

GameObject* RenderTest::AddCamera(const Vector3& position, const Vector3& euler, const Vector4& background) {
    GameObject* go = engine_->scene().CreateObject("Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = background;
    cam->farClipPlane = 100;
    cam->nearClipPlane = 0.1f;
    return go;
}

GameObject* RenderTest::AddMesh(std::shared_ptr<Mesh> mesh, const std::string& material, const std::string& texture) {
    GameObject* go = engine_->scene().CreateObject("Mesh");
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->material = material;
    r->mainTexture = texture;
    return go;
}

void RenderTest::AddNeutralLighting(bool fog) {
    auto* s = engine_->scene().CreateObject("Render Settings")->AddComponent<RenderSettings>();
    s->ambientLight = Vector4(1);
    s->ambientIntensity = 1;
    s->fog = fog;
    s->fogColor = Vector4(0.9f, 0.1f, 0.9f, 1);
}

Image RenderTest::Draw(int width, int height) {
    // Both must be set before Frame, since the render hook reads them during that call.
    width_ = width;
    height_ = height;
    engine_->Frame(1.0f / 60.0f);
    Image img;
    // A failed read marks the test as failed but does not stop it, so the caller still gets an
    // image back.
    EXPECT_TRUE(renderer_->ReadPixels(img));
    return img;
}

}  // namespace ew::test
