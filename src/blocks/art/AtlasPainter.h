// Paints the game's block atlas (60 × 60 tiles of 16 × 16 pixels) and the other textures made in
// code, and registers them with the renderer's texture library: "Atlas" (the default texture of
// every mesh) and "Water" (the sea surface, laid out in world space by the water material).
#pragma once

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace ew::art {

inline constexpr int kAtlasPixels = 960;

Image PaintAtlas();
Image PaintWaterTexture();

std::shared_ptr<Texture2D> MakeAtlasTexture();
// Paints and registers every generated texture; cheap to call again (keeps the first set).
void RegisterGameTextures();

}  // namespace ew::art
