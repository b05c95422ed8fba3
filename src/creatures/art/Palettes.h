// The colourways: one palette per dragon kind, chosen so that each kind is told apart at a
// glance by its skin, its belly, its wings and its spikes (the two-tone kinds by their second
// colour on belly, wings and back stripes, the rainbow kind by bands of every hue from head to
// tail), and the pony's and the egg's.
#pragma once

#include "creatures/art/VoxelModel.h"
#include "creatures/record/Creature.h"

namespace ew::creature_art {

Palette DragonPalette(Creature::CreatureType type);
Palette PonyPalette();
Palette EggPalette();

// The hue of the rainbow kind at a place along its length (z in model voxels).
Rgb RainbowAt(float z);

}  // namespace ew::creature_art
