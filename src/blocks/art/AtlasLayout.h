// Where the block looks sit in the 60 × 60 tile atlas. A cube kind owns a strip of six tiles in
// one row (up, down, north, east, south, west); the coloured families step one row per colour.
// Tiles the block kinds do not name are free; the game's own extra tiles use column 48 on.
#pragma once

#include <array>

#include "blocks/art/TileCanvas.h"

namespace ew::art {

struct TilePos {
    int x = 0;
    int y = 0;
};

// Extra tiles outside the block strips.
inline constexpr TilePos kWaterTile{48, 0};
inline constexpr TilePos kCloudTile{49, 0};
inline constexpr TilePos kRainCloudTile{50, 0};

// The eleven colours of the Metal, Brick and Base rows, in atlas order.
struct FamilyColour {
    const char* name;
    std::uint32_t rgb;
    TilePos metal;  // Brick is one row below, Base two rows below
};
inline constexpr std::array<FamilyColour, 11> kColourRows = {{
    {"Silver", 0xB8BCC4, {6, 1}},  {"Pink", 0xF08AB0, {6, 4}},    {"Red", 0xC8282A, {6, 7}},
    {"Orange", 0xF07A1E, {6, 10}}, {"Yellow", 0xF2D23A, {6, 13}}, {"Green", 0x3EA83A, {6, 16}},
    {"Blue", 0x2F62D8, {12, 0}},   {"Indigo", 0x4A34A8, {12, 3}}, {"Purple", 0x9A3EC0, {12, 6}},
    {"Peach", 0xF8BE96, {12, 9}},  {"Brown", 0x7A4E2C, {12, 12}},
}};

struct NamedColour {
    const char* name;
    std::uint32_t rgb;
};
// Strip starts: wool (24, 12 + i), crosshatch (30, 9 + i), sparkle (36, i), gem (42, i), scale (42, 8 + i).
inline constexpr std::array<NamedColour, 5> kWoolColours = {
    {{"Black", 0x2A2A2E}, {"Red", 0xC83030}, {"Orange", 0xF08A2A}, {"Yellow", 0xF2D84A}, {"Blue", 0x3A62C8}}};
inline constexpr std::array<NamedColour, 10> kCrosshatchColours = {{{"White", 0xEDEDED},
                                                                   {"Green", 0x4AAA4A},
                                                                   {"Blue", 0x3A6AD0},
                                                                   {"Orange", 0xF08A2A},
                                                                   {"Brown", 0x8A5A34},
                                                                   {"Purple", 0x8A44B8},
                                                                   {"Pink", 0xF08AB8},
                                                                   {"Jade", 0x2EA88A},
                                                                   {"Red", 0xC83030},
                                                                   {"Burgundy", 0x7A1A34}}};
inline constexpr std::array<NamedColour, 9> kSparkleColours = {{{"Red", 0xB81E2A},
                                                               {"Orange", 0xE0701A},
                                                               {"Yellow", 0xE0C02A},
                                                               {"Green", 0x2A9A3A},
                                                               {"Blue", 0x2A52C8},
                                                               {"Indigo", 0x3A2A98},
                                                               {"Purple", 0x8A2AB0},
                                                               {"Pink", 0xE070A8},
                                                               {"Black", 0x1E1E26}}};
inline constexpr std::array<NamedColour, 6> kGemColours = {{{"Green", 0x2ED86A},
                                                           {"Purple", 0xA04AE8},
                                                           {"White", 0xE8F4FF},
                                                           {"Red", 0xE82A3A},
                                                           {"Blue", 0x2A8AF0},
                                                           {"Orange", 0xF89A2A}}};
inline constexpr std::array<NamedColour, 5> kScaleColours = {
    {{"Black", 0x2A2A34}, {"Red", 0xB82A2A}, {"Blue", 0x2A5AB8}, {"Orange", 0xE07A24}, {"Green", 0x2E9A4A}}};

}  // namespace ew::art
