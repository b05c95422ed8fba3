// The painted block atlas: size, determinism, and the look rules each tile family relies on
// (solid cubes opaque, leaf holes, glass frames, clear plant backgrounds, the clear object strip).
#include <gtest/gtest.h>

#include "blocks/art/AtlasLayout.h"
#include "blocks/art/AtlasPainter.h"

namespace ew::art {
namespace {

class Atlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas_ = new Image(PaintAtlas()); }
    static void TearDownTestSuite() { delete atlas_; }

    // Fraction of a tile's pixels with alpha in [lo, hi].
    static float AlphaShare(int tx, int ty, float lo, float hi) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                float a = atlas_->Color(tx * 16 + x, ty * 16 + y).a;
                if (a >= lo && a <= hi) ++n;
            }
        return static_cast<float>(n) / 256.0f;
    }
    static Vector3 Mean(int tx, int ty) {
        Vector3 sum(0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) sum += Vector3(atlas_->Color(tx * 16 + x, ty * 16 + y));
        return sum / 256.0f;
    }
    static Image* atlas_;
};
Image* Atlas::atlas_ = nullptr;

TEST_F(Atlas, IsSixtyTilesOfSixteenPixelsAndTheSameEveryTime) {
    EXPECT_EQ(atlas_->width, 960);
    EXPECT_EQ(atlas_->height, 960);
    EXPECT_EQ(PaintAtlas().pixels, atlas_->pixels);
}

TEST_F(Atlas, SolidCubeStripsAreFullyOpaque) {
    // strips of opaque cube kinds: every face tile has no see-through pixel
    const std::pair<int, int> strips[] = {{0, 0},  {0, 2},  {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {0, 9},
                                          {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 16}, {0, 19}, {6, 0},  {42, 6},
                                          {42, 7}, {6, 1},  {6, 2},  {6, 3},  {12, 14}, {12, 15}, {12, 16}, {24, 12},
                                          {30, 18}, {36, 8}, {42, 12}};
    for (auto [x0, y] : strips)
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(AlphaShare(x0 + i, y, 1, 1), 1.0f) << "tile " << x0 + i << "," << y;
}

TEST_F(Atlas, SeeThroughTilesHaveTheirHolesAndFrames) {
    for (int row : {3, 15}) {  // leaves and autumn leaves: holes, but mostly leaf
        float holes = AlphaShare(0, row, 0, 0);
        EXPECT_GT(holes, 0.05f) << "row " << row;
        EXPECT_LT(holes, 0.4f) << "row " << row;
    }
    // glass: an opaque frame round a pane that is mostly clear
    EXPECT_FLOAT_EQ(atlas_->Color(16 * 0, 16 * 1).a, 1.0f);
    EXPECT_LT(atlas_->Color(16 * 0 + 8, 16 * 1 + 3).a, 0.3f);
    // gems: translucent
    for (int row = 0; row < 6; ++row) EXPECT_GT(AlphaShare(42, row, 0.5f, 0.9f), 0.5f) << "gem row " << row;
    // plant sprites stand on a clear background
    const std::pair<int, int> plants[] = {{0, 14}, {1, 14}, {5, 14}, {6, 19}, {7, 19}, {8, 19},
                                          {9, 19}, {10, 19}, {11, 19}, {6, 30}, {11, 30}};
    for (auto [x, y] : plants) {
        float clear = AlphaShare(x, y, 0, 0);
        EXPECT_GT(clear, 0.4f) << "plant " << x << "," << y;
        EXPECT_LT(clear, 0.98f) << "plant " << x << "," << y << " is empty";
    }
    // kinds whose look is a scene object show nothing of their cube
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(AlphaShare(42 + i, 19, 0, 0), 1.0f);
}

TEST_F(Atlas, MaterialsLookLikeThemselves) {
    Vector3 grassTop = Mean(0, 2), dirt = Mean(1, 2), sand = Mean(0, 5), snow = Mean(0, 6), lava = Mean(42, 6);
    EXPECT_GT(grassTop.g, grassTop.r + 0.15f);
    EXPECT_GT(dirt.r, dirt.b + 0.15f);
    EXPECT_GT(sand.r + sand.g, 1.5f);
    EXPECT_GT(snow.r + snow.g + snow.b, 2.7f);
    EXPECT_GT(lava.r, lava.b + 0.4f);
    EXPECT_LT(Mean(42, 7).r + Mean(42, 7).g + Mean(42, 7).b, 0.6f);  // obsidian is nearly black
    // a grass side is green at the top edge and soil below
    Vector3 top(0), bottom(0);
    for (int x = 0; x < 16; ++x) {
        top += Vector3(atlas_->Color(2 * 16 + x, 2 * 16));
        bottom += Vector3(atlas_->Color(2 * 16 + x, 2 * 16 + 15));
    }
    EXPECT_GT(top.g, top.r);
    EXPECT_GT(bottom.r, bottom.g);
}

TEST_F(Atlas, ColourRowsFollowTheirColour) {
    for (const FamilyColour& c : kColourRows) {
        Vector3 want = Hex(c.rgb);
        for (int k = 0; k < 3; ++k) {  // metal, brick, base
            Vector3 got = Mean(c.metal.x, c.metal.y + k);
            EXPECT_LT(glm::distance(got, want), 0.25f) << c.name << " row " << c.metal.y + k;
        }
    }
    for (std::size_t i = 0; i < kWoolColours.size(); ++i)
        EXPECT_LT(glm::distance(Mean(24, 12 + static_cast<int>(i)), Hex(kWoolColours[i].rgb)), 0.2f) << kWoolColours[i].name;
}

}  // namespace
}  // namespace ew::art
