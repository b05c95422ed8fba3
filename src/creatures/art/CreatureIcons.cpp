/*
 * Paints the happiness faces, round buttons, video badge and "NEW" tag pixel by pixel, and
 * registers them as textures by name. Shapes are functions giving the signed distance from a point
 * to an edge; they are joined with min, intersected with max and cut out with a negated distance.
 * Canvas turns each distance into soft-edged coverage and blends the colour over what is already
 * there, so later calls cover earlier ones. Asking for an icon by name first makes sure that the
 * whole set has been painted and registered.
 */
#include "creatures/art/CreatureIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "creatures/art/VoxelModel.h"
#include "engine/render/Texture.h"

namespace ew::creature_art {
namespace {

using Vec = Vector2;

// --- signed distances in picture units (-1..1 across, y up); negative inside ---

float Circle(Vec p, Vec c, float r) {
    // The simplest of the distances; subtracting a number from any of them grows the shape by that
    // much.
    return glm::length(p - c) - r;
}

float RoundBox(Vec p, Vec c, Vec half, float radius) {
    // The half size includes the rounded corners: the box is shrunk by the radius here and grown
    // back by it below. Keep the radius no larger than the smaller half side. Half sizes 0.5 and
    // 0.13 with radius 0.12 leave a core of 0.38 by 0.01.
    Vec q = glm::abs(p - c) - half + Vec(radius);
    // The first term measures points outside the core, the second, which is negative, points
    // within it; at least one of them is zero.
    return glm::length(glm::max(q, Vec(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The width is measured from the middle line, so the stroke is twice as thick as the number.
// Clamping h to the segment's ends gives round caps, and the small minimum avoids dividing by zero
// when both ends coincide.
float Segment(Vec p, Vec a, Vec b, float width) {
    Vec pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width;
}

// A convex polygon given clockwise or counter-clockwise: the largest distance outside its edges.
float Polygon(Vec p, std::initializer_list<Vec> pts) {
    std::vector<Vec> v(pts);
    float area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vec a = v[i], b = v[(i + 1) % v.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sign of the shoelace sum tells the winding, so the normals below point outward for
    // either order of points.
    float sign = area > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vec a = v[i], b = v[(i + 1) % v.size()];
        // Neighbouring points must differ, since a zero-length edge can't be normalized.
        Vec e = glm::normalize(b - a);
        Vec n = Vec(e.y, -e.x) * sign;  // outward
        // Taking the largest edge distance works for convex shapes only. Beyond a corner it is
        // less than the true distance, so growing a polygon keeps its corners sharp.
        d = std::max(d, glm::dot(p - a, n));
    }
    return d;
}

// A stroke along the arc of a circle from angle a0 to a1 (radians, counter-clockwise from +x).
float Arc(Vec p, Vec c, float r, float a0, float a1, float width) {
    Vec d = p - c;
    float a = std::atan2(d.y, d.x);
    auto inside = [&](float x) {
        // atan2 gives angles from -π to π, so full turns are added until the angle reaches a0. For
        // the smile from 3.74 to 5.68, a point straight below the centre has -1.57, becomes 4.71
        // and counts as inside.
        while (x < a0)
            x += 6.2831853f;
        return x <= a1;
    };
    // Within the angles the stroke is a ring of the given half width.
    if (inside(a))
        return std::abs(glm::length(d) - r) - width;
    // Past the ends the distance is taken to the nearer end point, which rounds the caps of the
    // stroke.
    Vec e0 = c + r * Vec(std::cos(a0), std::sin(a0)), e1 = c + r * Vec(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width;
}

float Heart(Vec p, Vec c, float s) {
    // The shape is defined at unit size, two round lobes over a downward triangle. The result is
    // multiplied by s again, because Fill needs distances in picture units for an edge one pixel
    // wide at any size of heart.
    Vec q = (p - c) / s;
    float d = std::min({Circle(q, {-0.28f, 0.18f}, 0.32f), Circle(q, {0.28f, 0.18f}, 0.32f),
                        Polygon(q, {{-0.575f, 0.06f}, {0.575f, 0.06f}, {0, -0.64f}})});
    return d * s;
}

// --- the canvas ---

class Canvas {
public:
    // The shorter side spans -1 to 1. A picture twice as wide as high therefore runs from -2 to 2
    // across, and shapes aren't stretched.
    Canvas(int w, int h) : img_(w, h), scale_(static_cast<float>(std::min(w, h)) * 0.5f) {}

    // Lays `colour` over the picture where `shape` is inside, with a one-pixel soft edge.
    void Fill(const std::function<float(Vec)>& shape, const Vector4& colour) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x) {
                // Samples the centre of the pixel and turns y upward, as image rows run downward.
                // At 128 pixels the first column lies at (0.5 - 64) / 64, about -0.99.
                Vec p((static_cast<float>(x) + 0.5f - static_cast<float>(img_.width) * 0.5f) / scale_,
                      (static_cast<float>(img_.height) * 0.5f - static_cast<float>(y) - 0.5f) / scale_);
                // Multiplying by the scale turns the distance into pixels. Coverage is 0.5 on the
                // edge itself, 0 from half a pixel outside and 1 from half a pixel inside, then
                // reduced by the colour's alpha.
                float coverage = std::clamp(0.5f - shape(p) * scale_, 0.0f, 1.0f) * colour.a;
                if (coverage <= 0)
                    continue;
                // Blends "over" with colours not premultiplied by alpha, so the colour below
                // counts by its own alpha and the sum is divided by the new one. Half coverage
                // over an empty pixel gives alpha 0.5 with the full colour, not a darkened one.
                Vector4 under = img_.Color(x, y);
                float a = coverage + under.a * (1 - coverage);
                Vector3 rgb =
                    a > 0 ? (Vector3(colour) * coverage + Vector3(under) * under.a * (1 - coverage)) / a : Vector3(0);
                img_.SetColor(x, y, Vector4(rgb, a));
            }
    }
    void Fill(const std::function<float(Vec)>& shape, const Rgb& colour) { Fill(shape, Vector4(colour, 1)); }
    // The shape with an outline of `width` around it in `line`.
    void Outlined(const std::function<float(Vec)>& shape, const Rgb& colour, const Rgb& line, float width) {
        // The grown shape goes down first and the plain one covers its middle, so the outline lies
        // outside the shape. Leave room for it: a circle of 0.86 with an outline of 0.08 reaches
        // 0.94, still inside the picture.
        Fill([&](Vec p) { return shape(p) - width; }, line);
        Fill(shape, colour);
    }
    Image& image() { return img_; }
    float aspect() const { return static_cast<float>(img_.width) / static_cast<float>(img_.height); }

private:
    Image img_;
    float scale_;
};

const Rgb kInk = Hex(0x4A2A1A);
const Rgb kWhite = Hex(0xFFFFFF);

void Eyes(Canvas& c, int kind) {
    // One pass for each eye, mirrored about the middle.
    for (float side : {-1.0f, 1.0f}) {
        Vec at(side * 0.33f, 0.18f);
        switch (kind) {
            case 0:  // shut tight, crying
                c.Fill([=](Vec p) { return Arc(p, at + Vec(0, -0.1f), 0.13f, 0.5f, 2.64f, 0.045f); }, kInk);
                break;
            // The three middle moods share the same open eyes; their mouths and face colours tell
            // them apart.
            case 1:
            case 2:
            case 3:
                c.Fill([=](Vec p) { return RoundBox(p, at, {0.07f, 0.1f}, 0.07f); }, kInk);
                break;
            default:  // beaming: eyes squeezed into happy arcs
                c.Fill([=](Vec p) { return Arc(p, at + Vec(0, -0.05f), 0.13f, 0.35f, 2.79f, 0.05f); }, kInk);
                break;
        }
    }
}

}  // namespace

Image PaintHappinessFace(int index, int count, int size) {
    // Out-of-range arguments are clamped, so there is at least one face and the index is valid. A
    // single face gets the happiest look, which also avoids dividing by count - 1 = 0. Otherwise
    // the index is spread over kinds 0 to 4: with ten faces, index 3 gives 12 / 9 = 1.33 and so
    // kind 1.
    count = std::max(count, 1);
    index = std::clamp(index, 0, count - 1);
    // the five expressions spread over however many faces there are
    int kind = count == 1
                   ? 4
                   : static_cast<int>(std::lround(4.0f * static_cast<float>(index) / static_cast<float>(count - 1)));
    const Rgb faces[5] = {Hex(0xE8544E), Hex(0xF59B42), Hex(0xF7D046), Hex(0xA8D84E), Hex(0x4CC26B)};
    Canvas c(size, size);
    Rgb face = faces[kind];
    // The rim is the face's own colour at 70 percent, so it follows the mood.
    c.Outlined([](Vec p) { return Circle(p, {0, 0}, 0.86f); }, face, face * 0.7f, 0.08f);
    // a soft highlight at the top left
    c.Fill([](Vec p) { return Circle(p, {-0.3f, 0.42f}, 0.2f); }, Vector4(1, 1, 1, 0.35f));
    Eyes(c, kind);
    switch (kind) {
        case 0:
            // The upper part of a circle placed low on the face makes a frown; the smile of kind 3
            // uses the lower part of a higher circle.
            c.Fill([](Vec p) { return Arc(p, {0, -0.52f}, 0.3f, 0.35f, 2.79f, 0.06f); }, kInk);
            for (float side : {-1.0f, 1.0f})  // tears
                c.Fill(
                    [=](Vec p) {
                        // Each tear joins a circle with a triangle pointing up, in one shape so
                        // that no seam shows between them.
                        return std::min(Circle(p, {side * 0.36f, -0.12f}, 0.09f),
                                        Polygon(p, {{side * 0.36f - 0.085f, -0.1f},
                                                    {side * 0.36f + 0.085f, -0.1f},
                                                    {side * 0.36f, 0.08f}}));
                    },
                    Hex(0x5BB8FF));
            break;
        case 1:
            c.Fill([](Vec p) { return Arc(p, {0, -0.55f}, 0.26f, 0.6f, 2.54f, 0.055f); }, kInk);
            break;
        case 2:
            c.Fill([](Vec p) { return Segment(p, {-0.24f, -0.32f}, {0.24f, -0.32f}, 0.055f); }, kInk);
            break;
        case 3:
            c.Fill([](Vec p) { return Arc(p, {0, -0.12f}, 0.3f, 3.74f, 5.68f, 0.055f); }, kInk);
            break;
        // The mouth is a circle cut off above y = -0.15, which leaves the lower half with a flat
        // top.
        default:
            // an open laugh with a tongue, rosy cheeks and two small hearts
            c.Fill([](Vec p) { return std::max(Circle(p, {0, -0.15f}, 0.34f), p.y + 0.15f); }, kInk);
            c.Fill(
                [](Vec p) {
                    // The tongue is clipped by a circle of 0.3 inside the mouth's 0.34, so a dark
                    // rim remains below it.
                    return std::max(Circle(p, {0, -0.4f}, 0.16f), Circle(p, {0, -0.15f}, 0.3f));
                },
                Hex(0xFF7B8F));
            for (float side : {-1.0f, 1.0f}) {
                // The partial alpha lets the face colour show through the cheeks.
                c.Fill([=](Vec p) { return Circle(p, {side * 0.55f, -0.12f}, 0.12f); }, Vector4(Hex(0xFF6F91), 0.55f));
                c.Fill([=](Vec p) { return Heart(p, {side * 0.7f, 0.68f}, 0.22f); }, Hex(0xFF3F7F));
            }
            break;
    }
    return c.image();
}

Image PaintRideIcon(int size) {
    Canvas c(size, size);
    c.Outlined([](Vec p) { return Circle(p, {0, 0}, 0.88f); }, Hex(0x3A8EDB), Hex(0x2A6AAE), 0.07f);
    // a saddle: the seat with its raised back and front, the flap, and a stirrup below
    const Rgb leather = Hex(0xB86B2E), dark = Hex(0x7A4217);
    // Painted from back to front: the flap comes after the seat and covers its lower edge, and the
    // strap and the gloss go over both.
    c.Fill([](Vec p) { return RoundBox(p, {0.0f, 0.08f}, {0.5f, 0.13f}, 0.12f); }, leather);
    c.Fill([](Vec p) { return RoundBox(p, {-0.45f, 0.24f}, {0.1f, 0.2f}, 0.09f); }, leather);
    c.Fill([](Vec p) { return RoundBox(p, {0.47f, 0.2f}, {0.08f, 0.16f}, 0.07f); }, leather);
    c.Fill([](Vec p) { return RoundBox(p, {0.0f, -0.16f}, {0.26f, 0.2f}, 0.08f); }, dark);
    c.Fill([](Vec p) { return Segment(p, {0.0f, -0.2f}, {0.0f, -0.46f}, 0.03f); }, kWhite);
    // The absolute value turns the disc into a ring around its edge, here from radius 0.085 to
    // 0.155.
    c.Fill([](Vec p) { return std::abs(Circle(p, {0, -0.56f}, 0.12f)) - 0.035f; }, kWhite);
    c.Fill([](Vec p) { return RoundBox(p, {0.0f, 0.13f}, {0.42f, 0.03f}, 0.03f); }, Vector4(1, 1, 1, 0.35f));
    return c.image();
}

Image PaintChatIcon(int size) {
    Canvas c(size, size);
    c.Outlined([](Vec p) { return Circle(p, {0, 0}, 0.88f); }, Hex(0x3DBB7A), Hex(0x2A8F5A), 0.07f);
    c.Fill(
        [](Vec p) {
            // The tail starts at y = -0.2, above the bubble's lower edge at -0.26, so the two
            // overlap and join without a gap.
            return std::min(RoundBox(p, {0, 0.08f}, {0.52f, 0.34f}, 0.18f),
                            Polygon(p, {{-0.3f, -0.2f}, {-0.02f, -0.2f}, {-0.38f, -0.52f}}));
        },
        kWhite);
    for (float x : {-0.24f, 0.0f, 0.24f})
        c.Fill([=](Vec p) { return Circle(p, {x, 0.08f}, 0.075f); }, Hex(0x2A8F5A));
    return c.image();
}

Image PaintLoveIcon(int size) {
    Canvas c(size, size);
    c.Outlined([](Vec p) { return Circle(p, {0, 0}, 0.88f); }, Hex(0xFF6FA5), Hex(0xD94C84), 0.07f);
    // A larger white heart under a smaller pink one leaves a white border around it.
    c.Fill([](Vec p) { return Heart(p, {0, 0.02f}, 0.95f); }, kWhite);
    c.Fill([](Vec p) { return Heart(p, {0, 0.02f}, 0.72f); }, Hex(0xFF3F7F));
    c.Fill([](Vec p) { return Circle(p, {-0.2f, 0.24f}, 0.08f); }, Vector4(1, 1, 1, 0.7f));
    return c.image();
}

Image PaintVideoBadge(int size) {
    Canvas c(size, size);
    c.Outlined([](Vec p) { return RoundBox(p, {0, 0}, {0.82f, 0.6f}, 0.22f); }, Hex(0xFF5A3C), Hex(0xC73A22), 0.07f);
    c.Fill([](Vec p) { return RoundBox(p, {0, 0.3f}, {0.74f, 0.22f}, 0.2f); }, Vector4(1, 1, 1, 0.18f));
    // Subtracting 0.03 grows the play triangle a little on each side.
    c.Fill([](Vec p) { return Polygon(p, {{-0.2f, 0.32f}, {0.36f, 0.0f}, {-0.2f, -0.32f}}) - 0.03f; }, kWhite);
    return c.image();
}

Image PaintNewTag(int height) {
    Canvas c(height * 2, height);
    // a ribbon with notched ends (in units, the picture runs from -2 to 2 across, -1 to 1 up)
    c.Fill(
        [](Vec p) {
            // The maximum with a negated distance cuts the two triangles out of the ribbon. Their
            // points reach in to 1.6 while the ribbon ends at 1.9, so each notch is 0.3 deep.
            return std::max(RoundBox(p, {0, 0}, {1.9f, 0.7f}, 0.12f),
                            -std::min(Polygon(p, {{-2.0f, 0.75f}, {-1.6f, 0}, {-2.0f, -0.75f}}),
                                      Polygon(p, {{2.0f, 0.75f}, {1.6f, 0}, {2.0f, -0.75f}})));
        },
        Hex(0xFF3B5C));
    c.Fill([](Vec p) { return RoundBox(p, {0, 0.42f}, {1.6f, 0.16f}, 0.1f); }, Vector4(1, 1, 1, 0.22f));
    // "NEW" in block letters: strokes on a 3 × 5 grid per letter
    auto letters = [](Vec p) {
        // All the strokes are merged into one distance by min, starting from a huge value, and
        // filled once, so the places where they meet aren't blended twice.
        const float w = 0.09f;  // half the stroke width
        auto seg = [&](float x0, float y0, float x1, float y1) { return Segment(p, {x0, y0}, {x1, y1}, w); };
        const float top = 0.38f, bottom = -0.38f;
        float d = 1e9f;
        // N
        d = std::min(
            {d, seg(-1.2f, bottom, -1.2f, top), seg(-1.2f, top, -0.7f, bottom), seg(-0.7f, bottom, -0.7f, top)});
        // E
        d = std::min({d, seg(-0.3f, bottom, -0.3f, top), seg(-0.3f, top, 0.15f, top), seg(-0.3f, 0, 0.08f, 0),
                      seg(-0.3f, bottom, 0.15f, bottom)});
        // W
        d = std::min({d, seg(0.5f, top, 0.68f, bottom), seg(0.68f, bottom, 0.86f, 0.05f),
                      seg(0.86f, 0.05f, 1.04f, bottom), seg(1.04f, bottom, 1.22f, top)});
        return d;
    };
    c.Fill(letters, kWhite);
    return c.image();
}

void RegisterCreatureIcons() {
    // This tag is registered last, so finding it means that the whole set is there. Keep it last
    // when adding icons, or a new one after it could be skipped.
    if (TextureLibrary::Find("NewTag"))
        return;
    auto add = [](const std::string& name, Image img) {
        // The image is moved into the texture, so the painted pixels aren't copied again at this
        // step.
        auto t = std::make_shared<Texture2D>(std::move(img));
        t->name = name;
        t->filterMode = FilterMode::Bilinear;
        t->wrapMode = WrapMode::Clamp;
        TextureLibrary::Register(name, t);
    };
    // The faces are named "Face0", "Face1" and so on, in order from saddest to happiest.
    for (int i = 0; i < kHappinessFaces; ++i)
        add("Face" + std::to_string(i), PaintHappinessFace(i));
    add("RideIcon", PaintRideIcon());
    add("ChatIcon", PaintChatIcon());
    add("LoveIcon", PaintLoveIcon());
    add("VideoBadge", PaintVideoBadge());
    add("NewTag", PaintNewTag());
}

// The first call paints the full set, which costs more than later ones; these find "NewTag" and go
// straight to the lookup. An unknown name gets whatever the library's Find gives for it.
std::shared_ptr<Texture2D> CreatureIcon(const std::string& name) {
    RegisterCreatureIcons();
    return TextureLibrary::Find(name);
}

}  // namespace ew::creature_art
