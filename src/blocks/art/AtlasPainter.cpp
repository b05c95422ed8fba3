/*
 * Builds the block atlas in memory by running a small painter function on one tile after another,
 * then wraps the pixels as textures. Each painter gets a canvas for its tile and a seed worked out
 * from the tile's position, so the same picture comes out at every run. Natural strips, built
 * strips, plants and the extra tiles are painted in that order on one shared image, and a later
 * painter overwrites an earlier one where positions meet. Registration does all this once per
 * process and hands the results to the texture library.
 */
#include "blocks/art/AtlasPainter.h"

#include <functional>
#include <mutex>

#include "blocks/art/AtlasLayout.h"
#include "blocks/art/TilePatterns.h"

namespace ew::art {
namespace {

using Painter = std::function<void(TileCanvas&, std::uint64_t)>;

// Within 60 rows no two tiles share a seed: the row part reaches at most 59 * 131 = 7729, less
// than the 7919 that one column adds.
std::uint64_t SeedOf(int x, int y) { return 0xE3B0u + static_cast<std::uint64_t>(y) * 131u + static_cast<std::uint64_t>(x) * 7919u; }

void PaintTile(Image& atlas, int x, int y, const Painter& p) {
    TileCanvas canvas(atlas, x, y);
    p(canvas, SeedOf(x, y));
}

// Six tiles from (x0, y): up, down, then the four sides.
void Strip(Image& atlas, int x0, int y, const Painter& up, const Painter& down, const Painter& side) {
    // The six positions match the order up, down, north, east, south, west, so a block kind finds
    // its side by adding an offset to the strip's start.
    PaintTile(atlas, x0, y, up);
    PaintTile(atlas, x0 + 1, y, down);
    // The four sides share a painter but not a seed, so their grain differs wherever the painter
    // uses it.
    for (int i = 2; i < 6; ++i) PaintTile(atlas, x0 + i, y, side);
}
void Strip(Image& atlas, int x0, int y, const Painter& all) { Strip(atlas, x0, y, all, all, all); }

void PaintNaturalStrips(Image& a) {
    // Stone and dirt are named because they return as the undersides of other strips: stone under
    // snow, dirt under grass.
    Painter stone = [](TileCanvas& t, std::uint64_t s) { PaintStone(t, s); };
    Painter dirt = [](TileCanvas& t, std::uint64_t s) { PaintDirt(t, s); };
    Strip(a, 0, 0, stone);  // plain stone: the base block's tile (0, 0)
    Strip(a, 0, 2, [](TileCanvas& t, std::uint64_t s) { PaintGrassTop(t, s); }, dirt,
          [](TileCanvas& t, std::uint64_t s) { PaintGrassSide(t, s); });
    Strip(a, 0, 3, [](TileCanvas& t, std::uint64_t s) { PaintLeaves(t, s, Hex(0x5CAE3E), Hex(0x2A6A22)); });
    Strip(a, 0, 5, [](TileCanvas& t, std::uint64_t s) { PaintSand(t, s); });
    Strip(a, 0, 6, [](TileCanvas& t, std::uint64_t s) { PaintSnowTop(t, s); }, stone,
          [](TileCanvas& t, std::uint64_t s) { PaintSnowSide(t, s); });
    Strip(a, 0, 7, [](TileCanvas& t, std::uint64_t s) { PaintGravel(t, s); });
    Strip(a, 0, 9, [](TileCanvas& t, std::uint64_t s) { PaintLogEnd(t, s); },
          [](TileCanvas& t, std::uint64_t s) { PaintLogEnd(t, s); }, [](TileCanvas& t, std::uint64_t s) { PaintBark(t, s); });
    Strip(a, 0, 12, [](TileCanvas& t, std::uint64_t s) { PaintRockyEarth(t, s); });
    const Rgb meadow = Hex(0x74B04A);
    Strip(a, 0, 13, [meadow](TileCanvas& t, std::uint64_t s) { PaintGrassTop(t, s, meadow); },
          [](TileCanvas& t, std::uint64_t s) { PaintGravel(t, s); },
          [meadow](TileCanvas& t, std::uint64_t s) { PaintGrassSide(t, s, meadow, true); });
    Strip(a, 0, 15, [](TileCanvas& t, std::uint64_t s) { PaintLeaves(t, s, Hex(0xF0A030), Hex(0xA83A18)); });
    Strip(a, 0, 17, dirt);
    Strip(a, 0, 18, [](TileCanvas& t, std::uint64_t s) { PaintStone(t, s, Hex(0x6E6E72)); });
    Strip(a, 42, 6, [](TileCanvas& t, std::uint64_t s) { PaintLava(t, s); });
    Strip(a, 42, 7, [](TileCanvas& t, std::uint64_t s) { PaintObsidian(t, s); });
}

void PaintBuiltStrips(Image& a) {
    Strip(a, 0, 1, [](TileCanvas& t, std::uint64_t s) { PaintGlass(t, s); });
    Strip(a, 0, 4, [](TileCanvas& t, std::uint64_t s) { PaintPlanks(t, s); });
    Strip(a, 0, 8, [](TileCanvas& t, std::uint64_t s) { PaintRoof(t, s); });
    Strip(a, 0, 10, [](TileCanvas& t, std::uint64_t s) { PaintBricks(t, s, Hex(0xD8C088), Hex(0xB8A070)); });
    Strip(a, 0, 11, [](TileCanvas& t, std::uint64_t s) { PaintCobble(t, s, Hex(0xD8C490), Hex(0xA08C5C)); });
    Strip(a, 0, 16, [](TileCanvas& t, std::uint64_t s) { PaintCobble(t, s, Hex(0x8C8C8E), Hex(0x505052)); });
    Strip(a, 0, 19, [](TileCanvas& t, std::uint64_t s) { PaintStoneBricks(t, s); });
    Strip(a, 6, 0, [](TileCanvas& t, std::uint64_t s) { PaintCrateTop(t, s); },
          [](TileCanvas& t, std::uint64_t s) { PaintCrateTop(t, s); }, [](TileCanvas& t, std::uint64_t s) { PaintCrateSide(t, s); });

    // Each colour takes three rows, so the starts in the table must stay three apart: Silver fills
    // rows 1 to 3 and Pink begins at row 4.
    for (const FamilyColour& c : kColourRows) {
        Rgb rgb = Hex(c.rgb);
        Strip(a, c.metal.x, c.metal.y, [rgb](TileCanvas& t, std::uint64_t s) { PaintMetal(t, s, rgb); });
        Strip(a, c.metal.x, c.metal.y + 1, [rgb](TileCanvas& t, std::uint64_t s) {
            // The mortar is half darkened brick colour and half grey, so it keeps a tint of its
            // family.
            PaintBricks(t, s, rgb, Mix(Shade(rgb, 0.55f), Hex(0x807870), 0.5f));
        });
        Strip(a, c.metal.x, c.metal.y + 2, [rgb](TileCanvas& t, std::uint64_t s) { PaintBase(t, s, rgb); });
    }
    Strip(a, 12, 15, [](TileCanvas& t, std::uint64_t s) { PaintStripes(t, s, false); });
    Strip(a, 12, 16, [](TileCanvas& t, std::uint64_t s) { PaintStripes(t, s, true); });
    // The index in the colour table sets the row, so reordering a table moves looks to other
    // tiles. Black wool is at row 12 and Blue, index 4, at row 16.
    for (std::size_t i = 0; i < kWoolColours.size(); ++i) {
        Rgb rgb = Hex(kWoolColours[i].rgb);
        Strip(a, 24, 12 + static_cast<int>(i), [rgb](TileCanvas& t, std::uint64_t s) { PaintWool(t, s, rgb); });
    }
    for (std::size_t i = 0; i < kCrosshatchColours.size(); ++i) {
        Rgb rgb = Hex(kCrosshatchColours[i].rgb);
        Strip(a, 30, 9 + static_cast<int>(i), [rgb](TileCanvas& t, std::uint64_t s) { PaintCrosshatch(t, s, rgb); });
    }
    for (std::size_t i = 0; i < kSparkleColours.size(); ++i) {
        Rgb rgb = Hex(kSparkleColours[i].rgb);
        Strip(a, 36, static_cast<int>(i), [rgb](TileCanvas& t, std::uint64_t s) { PaintSparkle(t, s, rgb); });
    }
    // Gems fill rows 0 to 5 of column 42, directly above lava at row 6. A seventh colour would
    // paint over the lava strip, because the natural strips are painted first.
    for (std::size_t i = 0; i < kGemColours.size(); ++i) {
        Rgb rgb = Hex(kGemColours[i].rgb);
        Strip(a, 42, static_cast<int>(i), [rgb](TileCanvas& t, std::uint64_t s) { PaintGem(t, s, rgb); });
    }
    for (std::size_t i = 0; i < kScaleColours.size(); ++i) {
        Rgb rgb = Hex(kScaleColours[i].rgb);
        Strip(a, 42, 8 + static_cast<int>(i), [rgb](TileCanvas& t, std::uint64_t s) { PaintScale(t, s, rgb); });
    }
    // (42, 19): kinds whose look is a scene object; their cube stays clear
}

void PaintPlants(Image& a) {
    // The kind is captured by value because the returned painter outlives this call's parameter.
    auto side = [](PlantKind k) { return [k](TileCanvas& t, std::uint64_t s) { PaintPlantSide(t, s, k); }; };
    // Row 14 is not a strip with six sides: each of its tiles is a separate picture, painted
    // singly.
    PaintTile(a, 0, 14, side(PlantKind::CrabGrass));
    PaintTile(a, 1, 14, side(PlantKind::Flower));
    PaintTile(a, 2, 14, [](TileCanvas& t, std::uint64_t s) { PaintPlanks(t, s, Hex(0xA07844)); });  // fence panel
    PaintTile(a, 3, 14, [](TileCanvas& t, std::uint64_t s) { PaintPlanks(t, s, Hex(0xA07844)); });
    PaintTile(a, 4, 14, [](TileCanvas& t, std::uint64_t s) { PaintBark(t, s); });  // fence post
    PaintTile(a, 5, 14, side(PlantKind::Seaweed));
    const PlantKind flowers[] = {PlantKind::Daffodil, PlantKind::Wheat, PlantKind::Daisy,
                                 PlantKind::Bluebell, PlantKind::Corn,  PlantKind::Rose};
    // The place in the list fixes the column, and each plant has a side view in row 19 and a top
    // view in row 30. Corn, index 4, gets (10, 19) and (10, 30).
    for (int i = 0; i < 6; ++i) {
        PaintTile(a, 6 + i, 19, side(flowers[i]));
        PlantKind k = flowers[i];
        PaintTile(a, 6 + i, 30, [k](TileCanvas& t, std::uint64_t s) { PaintPlantTop(t, s, k); });
    }
}

}  // namespace

Image PaintAtlas() {
    // Tiles that no painter touches stay transparent, which some block kinds rely on.
    Image atlas(kAtlasPixels, kAtlasPixels);  // all clear
    PaintNaturalStrips(atlas);
    PaintBuiltStrips(atlas);
    PaintPlants(atlas);
    // The widest strips end at column 47, so these single tiles from column 48 on are not painted
    // over.
    PaintTile(atlas, kWaterTile.x, kWaterTile.y, [](TileCanvas& t, std::uint64_t s) { PaintWater(t, s); });
    PaintTile(atlas, kCloudTile.x, kCloudTile.y, [](TileCanvas& t, std::uint64_t s) { PaintCloud(t, s, Hex(0xFAFCFF)); });
    PaintTile(atlas, kRainCloudTile.x, kRainCloudTile.y,
              [](TileCanvas& t, std::uint64_t s) { PaintCloud(t, s, Hex(0x6A7078)); });
    return atlas;
}

Image PaintWaterTexture() {
    Image img(kTilePixels, kTilePixels);
    TileCanvas canvas(img, 0, 0);
    // Using the atlas tile's seed gives this separate image the same pixels as the water tile in
    // the atlas.
    PaintWater(canvas, SeedOf(kWaterTile.x, kWaterTile.y));
    return img;
}

std::shared_ptr<Texture2D> MakeAtlasTexture() {
    auto tex = std::make_shared<Texture2D>(PaintAtlas());
    tex->name = "Atlas";
    // Point sampling keeps the pixels sharp and takes no colour from the tile next door, as
    // blending across a tile's edge would.
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = WrapMode::Clamp;
    tex->mipLevels = 4;  // 16 px tiles halve four times without mixing neighbours
    return tex;
}

void RegisterGameTextures() {
    static std::once_flag once;
    // Later calls return without painting, and a thread that calls during the first run waits for
    // it to finish. If painting throws, the next call tries again.
    std::call_once(once, [] {
        TextureLibrary::Register("Atlas", MakeAtlasTexture());
        auto water = std::make_shared<Texture2D>(PaintWaterTexture());
        water->filterMode = FilterMode::Bilinear;
        // Repeating needs an image of its own: inside the atlas, coordinates past the tile's edge
        // would land on the neighbouring tile.
        water->wrapMode = WrapMode::Repeat;
        TextureLibrary::Register("Water", water);
        TextureLibrary::SetDefault("Atlas");
    });
}

}  // namespace ew::art
