// The creatures drawn on a real OpenGL context (SDL's offscreen driver), judged as a viewer
// would: each kind's menu picture shows a dragon of a good size in its own colours, the models
// show their outside (drawing back faces too changes nothing, as it would for a model turned
// inside out), the sun lights the faces turned to it, and the egg opens on screen.
// The pictures are written to creature-pictures/ in the build folder for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "creatures/art/MenuPicture.h"
#include "creatures/art/Models.h"
#include "creatures/art/Palettes.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

// Mesa's offscreen EGL stack keeps a few allocations until exit, in its own threads.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ew::creature_art {
namespace {

using Type = Creature::CreatureType;

// The window and the renderer are made once for the suite, while the engine, its light and its
// camera are new for each test. A test builds a model, Picture draws it with the menu camera and
// reads the pixels back, and Covered reduces them to an area, a mean colour and a bounding box
// that the checks compare.
class CreaturePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before the window is created, because SDL chooses its video driver when video
        // starts. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.vsync = false;
        window_ = Window::Create(config, &error_);
        // The renderer needs the window's OpenGL context. When either fails, error_ keeps the
        // reason and SetUp reports it for each test.
        if (window_)
            renderer_ = Renderer::Create(&error_);
        std::filesystem::create_directories(Folder());
    }
    static void TearDownTestSuite() {
        // The renderer is released first, while the context its OpenGL objects belong to still
        // exists.
        renderer_.reset();
        window_.reset();
    }
    static std::filesystem::path Folder() { return std::filesystem::path(EW_PICTURES_DIR); }

    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs with a null renderer.
        ASSERT_TRUE(window_) << "no OpenGL window under SDL's offscreen driver: " << error_;
        ASSERT_TRUE(renderer_) << error_;
        engine_ = std::make_unique<Engine>();
        Scene& scene = engine_->scene();
        auto* settings = scene.CreateObject("Render Settings")->AddComponent<RenderSettings>();
        settings->ambientLight = Vector4(0.45f, 0.45f, 0.45f, 1);
        // Fog would blend the models towards its own colour, and the tests compare colours.
        settings->fog = false;
        GameObject* sun = scene.CreateObject("Sun");
        sun->transform().SetRotation(math::Euler(40, 20, 0));
        light_ = sun->AddComponent<Light>();
        light_->intensity = 0.75f;
        GameObject* cam = scene.CreateObject("Menu Camera");
        camera_ = cam->AddComponent<Camera>();
        SetUpMenuCamera(*camera_);
        // The object can stay inactive, because the camera is used only by being handed to
        // DrawMenuPicture.
        cam->SetActive(false);
    }
    void TearDown() override {
        // The engine goes before the library is cleared, so the scene is gone by the time its
        // textures are dropped. The library is shared, and clearing it lets the next test start
        // afresh.
        engine_.reset();
        TextureLibrary::Clear();
    }

    // Draws one creature and returns its pixels, also saving them unless the file name is empty. A
    // failed drawing or reading marks the test as failed but does not stop it, and the image comes
    // back without a picture.
    Image Picture(GameObject& creature, const std::string& file) {
        std::shared_ptr<RenderTexture> texture = DrawMenuPicture(*camera_, creature);
        Image img;
        EXPECT_TRUE(texture && renderer_->ReadTexture(texture, img));
        if (!file.empty())
            WritePng((Folder() / file).string(), img);
        return img;
    }

    static std::unique_ptr<Window> window_;
    static std::unique_ptr<Renderer> renderer_;
    static std::string error_;
    // Owns the scene that camera_ and light_ point into, so both pointers are valid only between
    // SetUp and TearDown.
    std::unique_ptr<Engine> engine_;
    Camera* camera_ = nullptr;
    Light* light_ = nullptr;
};

std::unique_ptr<Window> CreaturePictures::window_;
std::unique_ptr<Renderer> CreaturePictures::renderer_;
std::string CreaturePictures::error_;

// The bounds include their end pixels and start out reversed, so the first covered pixel sets all
// four. With no covered pixel they stay reversed and the mean stays black.
struct Coverage {
    int pixels = 0;
    Vector3 mean{0};
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Coverage Covered(const Image& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Vector4 p = img.Color(x, y);
            // The background is transparent, so a pixel counts as part of the model from half
            // opacity on. Fainter edge pixels would blur the mean colour and widen the box.
            if (p.a < 0.5f)
                continue;
            ++c.pixels;
            c.mean += Vector3(p);
            c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
            c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
        }
    // An empty picture would otherwise divide by zero.
    if (c.pixels)
        c.mean /= static_cast<float>(c.pixels);
    return c;
}

TEST_F(CreaturePictures, EachKindsMenuPictureShowsAWholeDragonInItsOwnColours) {
    std::vector<Vector3> means;
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        auto type = static_cast<Type>(i);
        SCOPED_TRACE(EnumName(type));
        GameObject* copy = BuildDragon(engine_->scene(), type);
        Image img = Picture(*copy, std::string(EnumName(type)) + ".png");
        // Removed at once, so this dragon is not still in the scene when the next one is drawn.
        engine_->scene().DestroyImmediate(copy);
        ASSERT_EQ(img.width, kMenuPictureSize);
        Coverage c = Covered(img);
        EXPECT_GT(c.pixels, img.width * img.height / 8) << "the dragon fills a good part of its picture";
        // An empty picture would pass all four edge checks, with minX at its huge start value and
        // maxX at -1; the pixel count above is what catches it.
        EXPECT_GT(c.minX, 0) << "and is not cut off at the edges";
        EXPECT_LT(c.maxX, img.width - 1);
        EXPECT_GT(c.minY, 0);
        EXPECT_LT(c.maxY, img.height - 1);
        means.push_back(c.mean);
    }
    // Compares each pair of kinds once. The means were added in the order of the enum, so an index
    // here is also the kind's number.
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j)
            EXPECT_GT(glm::length(means[i] - means[j]), 0.05f)
                << EnumName(static_cast<Type>(i)) << " and " << EnumName(static_cast<Type>(j))
                << " look the same on screen";
}

TEST_F(CreaturePictures, ModelsShowTheirOutsideLitFromTheSun) {
    struct Case {
        const char* name;
        GameObject* (*build)(Scene&);
    } cases[] = {{"dragon", [](Scene& s) { return BuildDragon(s, Type::WhiteDragon); }},
                 {"pony", [](Scene& s) { return BuildPony(s); }},
                 {"egg", [](Scene& s) { return BuildEgg(s); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* model = c.build(engine_->scene());
        // Taken first, with the materials the model was built with, since the loop below replaces
        // them.
        Image culled = Picture(*model, std::string(c.name) + ".png");
        // both sides drawn: for a model whose faces point outward, the hidden inner sides stay hidden
        for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>())
            r->material = "Cutout";
        Image twoSided = Picture(*model, "");
        int differ = 0, covered = Covered(culled).pixels;
        // Each pixel has four bytes; the three colours are compared and alpha is left out. A pixel
        // counts once however many of its channels differ, and a difference of up to 12 out of 255
        // is accepted.
        for (std::size_t p = 0; p < culled.pixels.size(); p += 4)
            for (int k = 0; k < 3; ++k)
                if (std::abs(culled.pixels[p + k] - twoSided.pixels[p + k]) > 12) {
                    ++differ;
                    break;
                }
        // Keeps the limit below meaningful: it is two percent of the covered pixels, so 5000
        // covered allow fewer than 100 to differ, while a tiny model would allow almost none.
        ASSERT_GT(covered, 1000);
        EXPECT_LT(differ, covered / 50) << "drawing the back faces too changed the picture: the model is inside out";
        // without the sun the model is darker: its lit faces face the light
        for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>())
            r->material = "Default";
        light_->intensity = 0;
        float dark = glm::length(Covered(Picture(*model, "")).mean);
        // Set back before the next model, because all cases share this light.
        light_->intensity = 0.75f;
        EXPECT_GT(glm::length(Covered(culled).mean), dark + 0.1f);
        engine_->scene().DestroyImmediate(model);
    }
}

TEST_F(CreaturePictures, TheEggOpensOnScreen) {
    GameObject* egg = BuildEgg(engine_->scene());
    egg->transform().SetPosition(kMenuPicturePlace);
    // A few frames let the animator put the egg into its whole pose before it is drawn.
    for (int i = 0; i < 5; ++i)
        engine_->Frame(1.0f / 60);
    Coverage whole = Covered(Picture(*egg, "egg_whole.png"));
    ModelAnimator(*egg)->SetInteger("State", 1);
    // Ninety frames are 1.5 s, longer than the 1.3 s after which the animation test finds the egg
    // in Opened.
    for (int i = 0; i < 90; ++i)
        engine_->Frame(1.0f / 60);
    Image open = Picture(*egg, "egg_open.png");
    Coverage opened = Covered(open);
    // Multiplied before dividing, because 5 / 4 alone is 1 in integers. A whole egg 80 pixels wide
    // must open to more than 100.
    EXPECT_GT(opened.maxX - opened.minX, (whole.maxX - whole.minX) * 5 / 4) << "the lid lies beside the bottom half";
    // the dark inside of the shell shows once the lid is off
    int inside = 0;
    const Rgb dark = EggPalette()[Paint::Dark];
    for (int y = 0; y < open.height; ++y)
        for (int x = 0; x < open.width; ++x) {
            Vector4 c = open.Color(x, y);
            // the inside's colour under any light: a multiple of it
            float k = std::clamp(glm::dot(Vector3(c), dark) / glm::dot(dark, dark), 0.4f, 1.3f);
            // k scales the dark colour to lie as near the pixel as it can, so a pixel at half its
            // brightness gives k = 0.5 and a distance of zero. One three times as bright is held
            // at 1.3, stays far off and is not counted.
            if (c.a > 0.5f && glm::length(Vector3(c) - dark * k) < 0.06f)
                ++inside;
        }
    EXPECT_GT(inside, 50);
}

}  // namespace
}  // namespace ew::creature_art
