#include "tools/icon/Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ew::icon {
namespace {

struct Point {
    float x, y;
};

// Inside the convex polygon a-b-c-d (either winding).
bool Inside(Point p, Point a, Point b, Point c, Point d) {
    const Point q[4] = {a, b, c, d};
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Point u = q[i], v = q[(i + 1) % 4];
        const float cross = (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0)
            continue;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

// A fixed brightness step per texel, so the faces read as voxel tiles.
float Grain(int u, int v, int face) {
    std::uint32_t h = static_cast<std::uint32_t>(u * 73856093) ^ static_cast<std::uint32_t>(v * 19349663) ^
                      static_cast<std::uint32_t>(face * 83492791);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0.92f + 0.16f * static_cast<float>(h & 0xFF) / 255.0f;
}

Vector4 Mix(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Over `under`, with coverage `alpha`.
Vector4 Over(const Vector4& under, const Vector4& colour, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    Vector4 out = Mix(under, colour, alpha);
    out.a = under.a + (1 - under.a) * alpha;
    return out;
}

}  // namespace

Image PaintIcon(int size) {
    Image img(size, size);
    const float k = static_cast<float>(size) / 256.0f;  // painted on a 256 grid
    const Vector4 skyTop{0.36f, 0.62f, 0.86f, 1}, skyLow{0.55f, 0.79f, 0.93f, 1};
    const Vector4 grass{0.38f, 0.68f, 0.26f, 1}, earthLeft{0.45f, 0.32f, 0.19f, 1}, earthRight{0.58f, 0.42f, 0.26f, 1};
    const Vector4 flameOuter{0.96f, 0.42f, 0.10f, 1}, flameInner{1.0f, 0.86f, 0.32f, 1};

    // the block: a top rhombus and two side faces, 2:1 like the view from a hill
    const Point top[4] = {{40, 112}, {128, 68}, {216, 112}, {128, 156}};
    const Point left[4] = {{40, 112}, {128, 156}, {128, 240}, {40, 196}};
    const Point right[4] = {{128, 156}, {216, 112}, {216, 196}, {128, 240}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Point p{(static_cast<float>(x) + 0.5f) / k, (static_cast<float>(y) + 0.5f) / k};
            // the rounded square of sky, its edge smoothed over one pixel
            const float r = 44, half = 124;
            const float dx = std::max(std::fabs(p.x - 128) - (half - r), 0.0f);
            const float dy = std::max(std::fabs(p.y - 128) - (half - r), 0.0f);
            const float edge = std::sqrt(dx * dx + dy * dy) - r;
            const float cover = std::clamp(0.5f - edge * k, 0.0f, 1.0f);
            if (cover <= 0)
                continue;
            Vector4 c = Mix(skyTop, skyLow, p.y / 256.0f);

            if (Inside(p, top[0], top[1], top[2], top[3])) {
                // texel coordinates along the rhombus' two edges
                const float u = ((p.x - 128) / 88 + (p.y - 68) / 44) * 4, v = ((p.y - 68) / 44 - (p.x - 128) / 88) * 4;
                c = grass * Grain(static_cast<int>(u), static_cast<int>(v), 0);
            } else if (Inside(p, left[0], left[1], left[2], left[3])) {
                const float u = (p.x - 40) / 88 * 4, v = (p.y - 112 - (p.x - 40) / 2) / 84 * 4;
                c = (v < 0.7f ? grass * 0.8f : earthLeft) * Grain(static_cast<int>(u), static_cast<int>(v), 1);
            } else if (Inside(p, right[0], right[1], right[2], right[3])) {
                const float u = (p.x - 128) / 88 * 4, v = (p.y - 156 + (p.x - 128) / 2) / 84 * 4;
                c = (v < 0.7f ? grass * 0.92f : earthRight) * Grain(static_cast<int>(u), static_cast<int>(v), 2);
            }
            c.a = 1;

            // the ember over the block: a drop of flame pointing up, yellow inside
            auto drop = [&](Point centre, float radius, float height) {
                const float ddx = p.x - centre.x, ddy = p.y - centre.y;
                if (ddy >= 0)
                    return radius - std::sqrt(ddx * ddx + ddy * ddy);
                const float t = -ddy / height;  // 0 at the round part, 1 at the tip
                return (1 - t) * radius - std::fabs(ddx);
            };
            const float outer = drop({176, 70}, 26, 62), inner = drop({176, 76}, 14, 34);
            if (outer > -1)
                c = Over(c, flameOuter, outer * k + 0.5f);
            if (inner > -1)
                c = Over(c, flameInner, inner * k + 0.5f);

            c.a = cover;
            img.SetColor(x, y, c);
        }
    }
    return img;
}

}  // namespace ew::icon
