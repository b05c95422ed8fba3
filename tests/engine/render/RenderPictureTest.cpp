// What a viewer would check on rendered pictures: faces seen from outside show their own tile,
// tile coordinates land on the right atlas cell, cut-out and blended materials, water, fog,
// lights, split views, render targets, particles, text and screen effects.
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "RenderFixture.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

namespace ew::test {
namespace {

// Renders small scenes and judges them by the colours of a few pixels. Each test adds lighting,
// meshes and cameras through the fixture, calls Draw, which runs one engine frame and returns the
// picture, and then samples it, often at the centre pixel, or counts the pixels that differ from a
// known background. Tests that draw several times keep changing the same scene, so a later check
// depends on the state left by the earlier steps. Custom textures are registered under a name, by
// which the materials' meshes can refer to them.
Vector4 Centre(const Image& img) { return img.Color(img.width / 2, img.height / 2); }

// Serves two kinds of check: a count of 0 proves that nothing but the background was drawn, and a
// minimum count proves that something was. A distance equal to the tolerance still counts as the
// same colour.
int CountDiffering(const Image& img, const Vector4& colour, float tolerance) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (ColourDistance(img.Color(x, y), colour) > tolerance) ++n;
    return n;
}

// The same value as AddCamera's default background.
const Vector4 kSky{0.2f, 0.4f, 0.8f, 1};

TEST_F(RenderTest, EmptySceneShowsTheBackgroundColour) {
    AddCamera({0, 0, 0}, {0, 0, 0}, kSky);
    Image img = Draw();
    EXPECT_EQ(CountDiffering(img, kSky, 0.01f), 0);
}

// A cube whose six faces show six different tiles, seen from each side: the face towards the
// camera must show its own tile. Were clockwise faces culled as back faces, the inside of the far
// face would show instead.
struct SideCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    Face visibleFace;
};

class CubeSideTest : public RenderTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(CubeSideTest, FaceTowardsTheCameraShowsItsTile) {
    const SideCase& c = GetParam();
    AddNeutralLighting();
    // Indexed by Face, so the order is up, down, north, east, south, west: kSouth is 4 and expects
    // column 14. All six differ, so a wrong face cannot pass for the right one.
    const std::array<int, 6> tiles = {10, 11, 12, 13, 14, 15};
    AddMesh(CubeMesh({0, 0, 0}, tiles), "Opaque");
    AddCamera(c.cameraPosition, c.cameraEuler);
    Image img = Draw();
    Vector4 expected = TileColour(tiles[static_cast<std::size_t>(c.visibleFace)], 0);
    EXPECT_LT(ColourDistance(Centre(img), expected), 0.03f)
        << c.name << ": centre shows " << glm::to_string(Centre(img)) << ", expected " << glm::to_string(expected);
}

// Each camera stands 3 units out and is turned back towards the cube. At z = -3 with no rotation
// it looks north and so meets the south face.
INSTANTIATE_TEST_SUITE_P(AllSides, CubeSideTest,
                         ::testing::Values(SideCase{"from south", {0, 0, -3}, {0, 0, 0}, kSouth},
                                           SideCase{"from north", {0, 0, 3}, {0, 180, 0}, kNorth},
                                           SideCase{"from east", {3, 0, 0}, {0, -90, 0}, kEast},
                                           SideCase{"from west", {-3, 0, 0}, {0, 90, 0}, kWest},
                                           SideCase{"from above", {0, 3, 0}, {90, 0, 0}, kUp},
                                           SideCase{"from below", {0, -3, 0}, {-90, 0, 0}, kDown}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so "from south" becomes "from_south".
                             for (char& ch : n) ch = ch == ' ' ? '_' : ch;
                             return n;
                         });

TEST_F(RenderTest, TileCoordinatesPickTheNamedAtlasCell) {
    // row 0 is the top of the picture and v grows upwards: corner and middle cells
    AddNeutralLighting();
    AddCamera({0, 3, 0}, {90, 0, 0});
    GameObject* floor = AddMesh(FloorMesh(5, 0, 0, 0), "Opaque");
    // The corner cells expose a flipped axis: with rows upside down, tile (0, 0) would show the
    // colour of (0, 59).
    for (auto [x, y] : {std::pair{0, 0}, {59, 59}, {6, 0}, {42, 19}, {0, 59}, {59, 0}}) {
        // The mesh is swapped on the same object between frames, so this also needs the renderer
        // to follow a change of MeshFilter::mesh.
        floor->GetComponent<MeshFilter>()->mesh = FloorMesh(5, 0, x, y);
        Image img = Draw();
        EXPECT_LT(ColourDistance(Centre(img), TileColour(x, y)), 0.03f) << "tile " << x << "," << y;
    }
}

TEST_F(RenderTest, CutOutTexelsShowWhatIsBehind) {
    AddNeutralLighting();
    auto holes = std::make_shared<Texture2D>(Image(2, 1));
    holes->image.SetColor(0, 0, Vector4(1, 0, 0, 1));
    // The hole keeps the red of its neighbour and differs only in alpha. If alpha were ignored,
    // the right half would come out red and the check against the sky would fail.
    holes->image.SetColor(1, 0, Vector4(1, 0, 0, 0));  // a hole
    TextureLibrary::Register("Holes", holes);
    auto mesh = std::make_shared<Mesh>();
    // Seen from the camera at z = -3, the corners run bottom left, top left, top right, bottom
    // right. That is clockwise, the front side here, so the quad is not culled.
    mesh->vertices = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->RecalculateNormals();
    AddMesh(mesh, "Opaque", "Holes");
    AddCamera({0, 0, -3}, {0, 0, 0}, kSky);
    Image img = Draw();
    // left half red, right half the sky through the hole
    EXPECT_LT(ColourDistance(img.Color(img.width / 2 - 10, img.height / 2), Vector4(1, 0, 0, 1)), 0.03f);
    // Ten pixels off the middle keeps the sample clear of the border between the two texels, which
    // falls at the centre of the quad.
    EXPECT_LT(ColourDistance(img.Color(img.width / 2 + 10, img.height / 2), kSky), 0.03f);
}

TEST_F(RenderTest, GlassBlendsWithWhatIsBehindIt) {
    AddNeutralLighting();
    auto glass = std::make_shared<Texture2D>(Image(1, 1));
    glass->image.SetColor(0, 0, Vector4(1, 1, 1, 0.5f));
    TextureLibrary::Register("Glass", glass);
    AddMesh(CubeMesh({0, 0, 0}, {20, 20, 20, 20, 20, 20}), "Opaque");  // a solid block behind
    auto pane = std::make_shared<Mesh>();
    // The pane at z = -1.5 lies between the camera at -4 and the cube's south face at -0.5, so the
    // centre pixel looks through it.
    pane->vertices = {{-3, -3, -1.5f}, {-3, 3, -1.5f}, {3, 3, -1.5f}, {3, -3, -1.5f}};
    pane->triangles = {0, 1, 2, 0, 2, 3};
    pane->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    AddMesh(pane, "Transparent", "Glass");
    AddCamera({0, 0, -4}, {0, 0, 0}, kSky);
    Image img = Draw();
    Vector4 behind = TileColour(20, 0);
    // With alpha 0.5 the result is half glass and half background: a channel of 0.2 behind white
    // glass becomes 0.6.
    Vector4 expected = (behind + Vector4(1)) * 0.5f;
    EXPECT_LT(ColourDistance(Centre(img), expected), 0.04f) << glm::to_string(Centre(img));
}

TEST_F(RenderTest, WaterTintsTheGroundAndIsSeenFromBelow) {
    AddNeutralLighting();
    auto water = std::make_shared<Texture2D>(Image(1, 1));
    // Laid over white at alpha 0.6, this colour gives red 0.46 and blue 0.88, a gap of 0.42 where
    // the check asks for 0.25.
    water->image.SetColor(0, 0, Vector4(0.1f, 0.3f, 0.8f, 0.6f));
    TextureLibrary::Register("Water", water);
    AddMesh(FloorMesh(20, 0, 0, 0), "Opaque", "White");
    AddMesh(FloorMesh(20, 1, 0, 0), "Water", "");
    GameObject* cam = AddCamera({0, 4, 0}, {90, 0, 0}, kSky);
    Image above = Draw();
    Vector4 c = Centre(above);
    EXPECT_GT(c.b, c.r + 0.25f) << "the white ground under water should look blue: " << glm::to_string(c);
    // from under the surface looking up: the surface is still drawn (not culled)
    cam->transform().SetPosition({0, 0.5f, 0});
    // The camera now sits between the ground at 0 and the surface at 1; a negative pitch looks up.
    cam->transform().SetEulerAngles({-90, 0, 0});
    // Black keeps the next check honest: the sky's blue of 0.8 would pass the 0.3 limit even with
    // no water drawn.
    cam->GetComponent<Camera>()->backgroundColor = Vector4(0, 0, 0, 1);
    Image below = Draw();
    EXPECT_GT(Centre(below).b, 0.3f) << "the water surface is invisible from below";
}

TEST_F(RenderTest, FogReachesFullAtTheFarClip) {
    AddNeutralLighting(true);
    GameObject* cube = AddMesh(CubeMesh({0, 0, 0}, {30, 30, 30, 30, 30, 30}), "Opaque");
    GameObject* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->GetComponent<Camera>()->farClipPlane = 100;
    Image nearImg = Draw();
    EXPECT_LT(ColourDistance(Centre(nearImg), TileColour(30, 0)), 0.03f) << "a near block is not fogged";
    // The near face ends up at z = 95.5, which is 98.5 from the camera: almost at the far clip of
    // 100 but still inside it. Any further than the clip plane and the background would show
    // instead of fog.
    cube->transform().SetPosition({0, 0, 96});
    // Widened so that distance does not shrink the cube to a speck at the centre pixel; z stays 1
    // to keep its near face where the fog check needs it.
    cube->transform().localScale = Vector3(30, 30, 1);
    Image farImg = Draw();
    EXPECT_LT(ColourDistance(Centre(farImg), Vector4(0.9f, 0.1f, 0.9f, 1)), 0.05f) << "a block at the far clip is all fog";
}

TEST_F(RenderTest, SunAndPointLightsBrightenFacesTheyReach) {
    auto* s = engine_->scene().CreateObject("Render Settings")->AddComponent<RenderSettings>();
    // Dim ambient light leaves room for the lamps to add to it. On the white floor a channel
    // equals the light received, so this alone reads 0.3. The neutral lighting of the other tests
    // would already be at full white.
    s->ambientLight = Vector4(0.3f, 0.3f, 0.3f, 1);
    s->fog = false;
    AddMesh(FloorMesh(10, 0, 0, 0), "Opaque", "White");
    AddCamera({0, 4, 0}, {90, 0, 0});
    float dark = Centre(Draw()).r;
    EXPECT_NEAR(dark, 0.3f, 0.03f);
    GameObject* lamp = engine_->scene().CreateObject("Lamp");
    lamp->transform().SetPosition({0, 1, 0});
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->intensity = 2;
    point->range = 9;
    float lamplit = Centre(Draw()).r;
    EXPECT_GT(lamplit, dark + 0.2f);
    // The lamp hangs one unit above the floor, so a range of 0.5 ends before reaching it and the
    // reading must fall back to ambient.
    point->range = 0.5f;  // out of reach
    EXPECT_NEAR(Centre(Draw()).r, dark, 0.03f);
    GameObject* sun = engine_->scene().CreateObject("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    // The light falls straight onto the upward-facing floor, so it counts in full: 0.3 + 0.5 =
    // 0.8. The lamp is still in the scene, but its shortened range adds nothing.
    sun->AddComponent<Light>()->intensity = 0.5f;
    EXPECT_NEAR(Centre(Draw()).r, 0.8f, 0.04f);
}

TEST_F(RenderTest, ViewportsSplitTheScreenForTwoEyes) {
    GameObject* left = AddCamera({0, 0, 0}, {0, 0, 0}, Vector4(1, 0, 0, 1));
    left->GetComponent<Camera>()->rect = {0, 0, 0.5f, 1};
    GameObject* right = AddCamera({0, 0, 0}, {0, 0, 0}, Vector4(0, 1, 0, 1));
    // The rect holds x, y, width and height as fractions of the screen, so a 128-pixel picture
    // splits at column 64. The samples at 10 and 118 also show that each camera clears only its
    // own part: a full clear by one would wipe out the other's colour.
    right->GetComponent<Camera>()->rect = {0.5f, 0, 0.5f, 1};
    Image img = Draw();
    EXPECT_LT(ColourDistance(img.Color(10, 40), Vector4(1, 0, 0, 1)), 0.01f);
    EXPECT_LT(ColourDistance(img.Color(img.width - 10, 40), Vector4(0, 1, 0, 1)), 0.01f);
}

TEST_F(RenderTest, CameraWithTargetTextureDrawsIntoItOnly) {
    AddNeutralLighting();
    AddCamera({0, 0, -3}, {0, 0, 0}, kSky);
    GameObject* icon = AddCamera({0, 0, -3}, {0, 0, 0}, Vector4(0, 0, 0, 1));
    // Camera::main goes by tag, so this keeps the icon camera from being taken for the main one.
    icon->tag = "Untagged";
    auto target = std::make_shared<RenderTexture>(256, 256, 16);
    icon->GetComponent<Camera>()->targetTexture = target;
    icon->layer = 5;
    // Only bit 5 is set, so the icon camera draws nothing but objects on layer 5. The model must
    // be moved to that layer below to appear in the texture.
    icon->GetComponent<Camera>()->cullingMask = 1u << 5;
    GameObject* model = AddMesh(CubeMesh({0, 0, 0}, {40, 40, 40, 40, 40, 40}), "Opaque");
    model->layer = 5;
    Image screen = Draw();
    EXPECT_LT(ColourDistance(Centre(screen), TileColour(40, 0)), 0.03f);  // the main camera sees layer 5 too
    Image picture;
    ASSERT_TRUE(renderer_->ReadTexture(target, picture));
    EXPECT_EQ(picture.width, 256);
    EXPECT_LT(ColourDistance(picture.Color(128, 128), TileColour(40, 0)), 0.03f);
    // The corner shows the icon camera's own black background, not the sky of the screen camera.
    EXPECT_LT(ColourDistance(picture.Color(2, 2), Vector4(0, 0, 0, 1)), 0.01f);
    EXPECT_GE(target->lastRenderedFrame, 1);
}

TEST_F(RenderTest, ParticlesAndTextAreDrawn) {
    AddNeutralLighting();
    AddCamera({0, 0, -4}, {0, 0, 0}, kSky);
    GameObject* fx = engine_->scene().CreateObject("Hearts");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startVelocity = Vector3(0);
    ps->velocitySpread = Vector3(0);
    ps->boxSize = Vector3(1, 1, 0);
    // Equal start and end values, like the zero velocity above, make the picture independent of
    // particle age.
    ps->startSize = ps->endSize = 0.6f;
    ps->startColor = ps->endColor = Vector4(1, 0.2f, 0.4f, 1);
    ps->shape = ParticleShape::Square;
    ps->burstCount = 30;
    Image withParticles = Draw();
    EXPECT_GT(CountDiffering(withParticles, kSky, 0.1f), 200);
    // Both calls are needed before the empty check: Clear removes the live particles, and Stop
    // keeps the next frame from emitting more. Stop without an argument would let the live ones
    // finish.
    ps->Clear();
    ps->Stop();
    // Back to pure background, so the pixels counted after this can only come from the label.
    EXPECT_EQ(CountDiffering(Draw(), kSky, 0.1f), 0);

    GameObject* label = engine_->scene().CreateObject("Label");
    auto* text = label->AddComponent<TextMesh>();
    text->text = "EMBER";
    text->characterSize = 1.0f;
    text->color = Vector4(1, 1, 0, 1);
    EXPECT_GT(CountDiffering(Draw(), kSky, 0.1f), 50);
}

// ASCII comes from the stroke font, Chinese from the CJK font: a Chinese name draws its own glyphs
// (wider and fuller than question marks); a character that neither font holds (DEL) is one '?'.
TEST_F(RenderTest, ChineseTextDrawsItsOwnGlyphsAndUnknownCharactersAQuestionMark) {
    AddNeutralLighting();
    AddCamera({0, 0, -4}, {0, 0, 0}, kSky);
    auto* text = engine_->scene().CreateObject("Label")->AddComponent<TextMesh>();
    text->characterSize = 1.0f;
    text->text = "??";
    Image questions = Draw();
    int questionPixels = CountDiffering(questions, kSky, 0.1f);
    // Guards the comparison below: had nothing been drawn, the limit would be 0 and almost any
    // picture would beat it.
    ASSERT_GT(questionPixels, 20);
    text->text = "\xE9\xA3\x9E\xE9\xBE\x99";  // 飞龙, a flying dragon
    Image chinese = Draw();
    // Integer arithmetic for one and a half times: 21 question pixels give a limit of 31.
    EXPECT_GT(CountDiffering(chinese, kSky, 0.1f), questionPixels * 3 / 2) << "two ideographs cover more than two '?'";
    EXPECT_FALSE(chinese.pixels == questions.pixels);
    text->text = "\xE9\xBE\x99";
    int one = CountDiffering(Draw(), kSky, 0.1f);
    text->text = "\xE9\xA3\x9E";
    // If both characters fell back to the same glyph, the two counts would be equal.
    EXPECT_NE(CountDiffering(Draw(), kSky, 0.1f), one) << "different characters, different glyphs";
    text->text = "?";
    Image question = Draw();
    text->text = "\x7F";
    EXPECT_TRUE(Draw().pixels == question.pixels) << "DEL is in neither font";
    // The letter must come before the escapes. A hex escape takes in every hex digit that follows,
    // so an A after \x99 would be read as part of it.
    text->text = "A\xE9\xBE\x99";  // mixed: the letter still comes from the stroke font
    EXPECT_GT(CountDiffering(Draw(), kSky, 0.1f), one);
}

TEST_F(RenderTest, ScreenEffectsChangeThePicture) {
    AddNeutralLighting();
    // No mesh is added, so the whole picture is one known colour and any change at the centre
    // comes from the effect.
    GameObject* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Vector4(0.9f, 0.2f, 0.1f, 1));
    auto* fx = cam->AddComponent<CameraEffects>();
    fx->colorAdjust.enabled = true;
    fx->colorAdjust.saturation = 0;
    Vector4 grey = Centre(Draw());
    EXPECT_NEAR(grey.r, grey.g, 0.02f);
    EXPECT_NEAR(grey.g, grey.b, 0.02f);
    // Each effect is switched off before the next comes on, so every check sees one effect alone.
    fx->colorAdjust.enabled = false;
    fx->underwater.enabled = true;
    Vector4 wet = Centre(Draw());
    // The background has blue 0.1 and red 0.9, so the effect must both add blue and take away red.
    EXPECT_GT(wet.b, 0.2f);
    EXPECT_LT(wet.r, 0.6f);
    fx->underwater.enabled = false;
    fx->waterDrops.enabled = true;
    fx->waterDrops.distortion = 4;
    // Bending only moves where a pixel is read from, and here every place holds the same colour. A
    // tint, or reads of black from beyond the edge, would show up as a difference.
    Vector4 drops = Centre(Draw());  // a flat background bends into itself
    EXPECT_LT(ColourDistance(drops, Vector4(0.9f, 0.2f, 0.1f, 1)), 0.02f);
}

}  // namespace
}  // namespace ew::test
