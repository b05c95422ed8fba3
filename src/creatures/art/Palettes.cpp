#include "creatures/art/Palettes.h"

#include <cmath>

namespace ew::creature_art {
namespace {

struct DragonColours {
    std::uint32_t main, belly, accent, membrane, bone, pupil, claw;
};

// In the order of Creature::CreatureType.
constexpr DragonColours kDragons[Creature::kCreatureTypeCount] = {
    {0x9A6232, 0xF0D9A8, 0x3FB8AF, 0x4FC9BE, 0x7A4A22, 0x1D6B66, 0xF5EBD3},  // Vivev: bronze with teal wings
    {0x22C1C3, 0xD8FFF6, 0x1A7F9A, 0x8FF0E6, 0x1796A0, 0x0B4F6C, 0xE8FFFF},  // Aqua
    {0xF6E27A, 0xFFF7C9, 0x6B4A2B, 0xB9D85A, 0xD8B84A, 0x4A3320, 0x6B4A2B},  // Banana: pale yellow, brown tips
    {0x2B5BD7, 0x9CC3FF, 0xF2F5FF, 0x5E8CF0, 0x1F3F9E, 0x0E1A4F, 0xE6ECFF},  // Blue
    {0x2357B8, 0xFF9A2E, 0xFF9A2E, 0xFF8A1F, 0x1B3F8A, 0xFF7A00, 0xFFE0B8},  // BlueOrange: two-tone
    {0x3B1D5E, 0x8E5BC2, 0xE04FC6, 0x6B2F9E, 0x2A1245, 0xFF5FD2, 0xD9C7EE},  // DarkPurple
    {0x7C1622, 0xD9787E, 0x2A1216, 0x4A0E16, 0x5A0F18, 0xFFC23D, 0xF0D6C8},  // DarkRed
    {0x2F8F3A, 0xC8E07A, 0x1D5E26, 0x5DBB4C, 0x236E2C, 0x7A3E0C, 0xF1F0D8},  // Green
    {0x8CCBF7, 0xFFFFFF, 0x4F9BE0, 0xC6E7FF, 0x6FB0E6, 0x1F5A99, 0xFFFFFF},  // LightBlue
    {0xF9C4D8, 0xFFFFFF, 0xF283AE, 0xFFDDEA, 0xE9A3BF, 0xA53C6C, 0xFFFFFF},  // LightPink
    {0x9CE33B, 0xF4FF8A, 0x4FA11C, 0xC8F56B, 0x79BE2A, 0x2E5E0C, 0xFFFFE0},  // Lime
    {0xF27A1A, 0xFFD15C, 0x8A2D0F, 0xFFB04A, 0xC45A10, 0x4A1A05, 0xFFF0D0},  // Orange
    {0xF8B79A, 0xFFEBD9, 0xF58A7A, 0xFFD2BE, 0xE89A7E, 0x8A3F2C, 0xFFFFFF},  // Peach
    {0xF0529B, 0xFFC6DE, 0xB81E69, 0xFF8EC2, 0xD23F85, 0x5E0A33, 0xFFE8F2},  // Pink
    {0x8A3FB8, 0xD9B3F0, 0xF2C94C, 0xB57BDD, 0x6C2C93, 0xF2C94C, 0xF7EBFF},  // Purple: gold horns
    {0xE53935, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xF5F5F5, 0x3B2A7A, 0xFFFFFF},  // Rainbow (banded below)
    {0xD7262B, 0xFFC94A, 0xFFE08A, 0xF0563C, 0xA31A1F, 0x2B0A05, 0xFFF2D0},  // Red
    {0x1F1B22, 0xD92630, 0xE0282F, 0xC2141C, 0x121014, 0xFF2A2A, 0xE0282F},  // RedBlack: two-tone
    {0x7F6BF0, 0xD3CCFF, 0x4A3BC0, 0xA99CFF, 0x5E4BD0, 0x241A6B, 0xEEEAFF},  // Violet: blue-violet
    {0xF2F4F7, 0xDCE8F5, 0xF2C94C, 0xBFE3FF, 0xD5DCE6, 0x3A7BD5, 0xF2C94C},  // White: gold horns
    {0xF7C81E, 0xFFF3B0, 0xE0741B, 0xFFDF5A, 0xD9A514, 0x5A3A00, 0xFFFFFF},  // Yellow
};

Rgb HueToRgb(float h) {
    h = h - std::floor(h);
    float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
    return glm::clamp(Rgb(r, g, b), Rgb(0), Rgb(1));
}

void Common(Palette& p) {
    p[Paint::Eye] = Hex(0xFFFFFF);
    p[Paint::Dark] = Hex(0x3A1B24);
    p[Paint::Teeth] = Hex(0xFFF8E8);
}

}  // namespace

Rgb RainbowAt(float z) {
    // red at the snout, through orange, yellow, green and blue, to violet at the tail's tip
    constexpr float front = 16, back = -30;
    float t = std::clamp((front - z) / (front - back), 0.0f, 1.0f);
    Rgb c = HueToRgb(t * 0.8f);
    return glm::mix(c, Rgb(1), 0.12f);  // a touch of white keeps the bands bright, not harsh
}

Palette DragonPalette(Creature::CreatureType type) {
    int i = static_cast<int>(type);
    if (i < 0 || i >= Creature::kCreatureTypeCount)
        i = 0;
    const DragonColours& d = kDragons[i];
    Palette p;
    const char* name = EnumName(static_cast<Creature::CreatureType>(i));
    p.name = name ? name : "Dragon";
    Common(p);
    p[Paint::Main] = Hex(d.main);
    p[Paint::Belly] = Hex(d.belly);
    p[Paint::Accent] = Hex(d.accent);
    p[Paint::Membrane] = Hex(d.membrane);
    p[Paint::Bone] = Hex(d.bone);
    p[Paint::Pupil] = Hex(d.pupil);
    p[Paint::Claw] = Hex(d.claw);
    p[Paint::Mane] = p[Paint::Accent];
    if (type == Creature::CreatureType::RainbowDragon) {
        p.band = [](Paint paint, float z, Rgb& out) {
            if (paint != Paint::Main && paint != Paint::Membrane && paint != Paint::Accent)
                return false;
            out = RainbowAt(z);
            if (paint == Paint::Accent)
                out = glm::mix(out, Rgb(1), 0.45f);  // paler spikes on the bands
            if (paint == Paint::Membrane)
                out = glm::mix(out, Rgb(1), 0.3f);
            return true;
        };
    }
    return p;
}

Palette PonyPalette() {
    Palette p;
    p.name = "Pony";
    Common(p);
    p[Paint::Main] = Hex(0xFBF3FF);
    p[Paint::Belly] = Hex(0xFFE1EF);
    p[Paint::Accent] = Hex(0xFFB3D6);
    p[Paint::Mane] = Hex(0xFF6FB1);
    p[Paint::Claw] = Hex(0xA98BC4);
    p[Paint::Pupil] = Hex(0x5B2A86);
    p[Paint::Dark] = Hex(0xC77A9E);
    // the mane and tail run from pink at the front to lilac and sky blue at the back
    p.band = [](Paint paint, float z, Rgb& out) {
        if (paint != Paint::Mane)
            return false;
        float t = std::clamp((6 - z) / 16.0f, 0.0f, 1.0f);
        const Rgb pink = Hex(0xFF6FB1), lilac = Hex(0xB07CFF), sky = Hex(0x6EC8FF);
        out = t < 0.5f ? glm::mix(pink, lilac, t * 2) : glm::mix(lilac, sky, t * 2 - 1);
        return true;
    };
    return p;
}

Palette EggPalette() {
    Palette p;
    p.name = "Egg";
    Common(p);
    p[Paint::Shell] = Hex(0xFFF1D0);
    p[Paint::Spot] = Hex(0x4FBFB0);
    p[Paint::Spot2] = Hex(0xF58DBB);
    p[Paint::Main] = p[Paint::Shell];
    p[Paint::Dark] = Hex(0xA8794A);  // the shell's inside
    return p;
}

}  // namespace ew::creature_art
