// Judges a screenshot of the streamed world as a viewer would: sky colour along the top, several
// distinct materials below it, water that tints what lies under it blue, and green land.
// Prints what it found; exits 1 when the picture is wrong.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include "engine/render/Image.h"

int main(int argc, char** argv) {
    using namespace ew;
    if (argc != 2) return 2;
    Image img;
    if (!ReadPng(argv[1], img)) {
        std::printf("cannot read %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    auto fail = [&](const char* what) {
        std::printf("FAIL: %s\n", what);
        ++failures;
    };
    // the top rows are sky: the day colour (0.51, 0.77, 0.92)
    const Vector4 sky(0.51171875f, 0.765625f, 0.921875f, 1);
    int skyPixels = 0, topPixels = 0;
    for (int y = 0; y < img.height / 10; ++y)
        for (int x = 0; x < img.width; ++x, ++topPixels) {
            Vector4 c = img.Color(x, y);
            bool skyColour = std::abs(c.r - sky.r) < 0.05f && std::abs(c.g - sky.g) < 0.05f && std::abs(c.b - sky.b) < 0.05f;
            // a drifting cloud may cross the top rows: pale, nearly grey pixels count as sky too
            float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
            bool cloud = lo > 0.55f && hi - lo < 0.15f;
            if (skyColour || cloud) ++skyPixels;
        }
    std::printf("sky in the top tenth: %d of %d pixels\n", skyPixels, topPixels);
    if (skyPixels < topPixels * 3 / 4) fail("the top rows are not the sky colour");

    // below the horizon: distinct materials, blue water, green grass, grey or brown ground
    std::set<std::tuple<int, int, int>> buckets;
    int water = 0, grass = 0, below = 0;
    for (int y = img.height / 3; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x, ++below) {
            Vector4 c = img.Color(x, y);
            buckets.insert({static_cast<int>(c.r * 8), static_cast<int>(c.g * 8), static_cast<int>(c.b * 8)});
            if (c.b > c.r + 0.25f && c.b > c.g + 0.05f) ++water;
            if (c.g > c.r + 0.08f && c.g > c.b + 0.05f) ++grass;
        }
    std::printf("below the horizon: %zu colour buckets, %d water-blue and %d grass-green of %d pixels\n", buckets.size(), water,
                grass, below);
    if (buckets.size() < 25) fail("too few distinct colours: materials are missing");
    if (water < below / 50) fail("no water-tinted area");
    if (grass < below / 50) fail("no grass");
    return failures == 0 ? 0 : 1;
}
