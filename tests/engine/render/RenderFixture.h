// Shared set-up of the render tests: an offscreen window with a GL 3.3 core context, a renderer,
// and helpers that build block-like meshes the way the game's face builders do (the same corner
// order, triangle order and tile coordinates), so the tests see what the game will see.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

namespace ew::test {

enum Face { kUp, kDown, kNorth, kEast, kSouth, kWest };

// Texture coordinates of atlas tile (x, y) on a 60 × 60 grid, row 0 at the top: (uR, vB), (uR, vT), (uL, vT), (uL, vB).
std::array<Vector2, 4> TileUvs(int x, int y);

// Appends the quad of one cube face around `c` (half size 0.5).
void AddFace(Mesh& mesh, const Vector3& c, Face face, int tileX, int tileY);
// A whole cube whose face f shows tile (tiles[f], 0).
std::shared_ptr<Mesh> CubeMesh(const Vector3& c, const std::array<int, 6>& tileColumns);
// A flat square at height y, facing up, showing tile (tileX, tileY).
std::shared_ptr<Mesh> FloorMesh(float halfSize, float y, int tileX, int tileY);

// A 60 × 60 tile texture of 4-pixel tiles: tile (x, y) has the colour TileColour(x, y).
std::shared_ptr<Texture2D> ColourGridTexture();
Vector4 TileColour(int x, int y);

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    GameObject* AddCamera(const Vector3& position, const Vector3& euler, const Vector4& background = {0.2f, 0.4f, 0.8f, 1});
    GameObject* AddMesh(std::shared_ptr<Mesh> mesh, const std::string& material, const std::string& texture = "Grid");
    // White ambient light and no fog: lit colours equal texture colours.
    void AddNeutralLighting(bool fog = false);
    // Runs one engine frame (which renders) and reads the picture back.
    Image Draw(int width = 128, int height = 96);

    static std::unique_ptr<Window> window_;
    static std::unique_ptr<Renderer> renderer_;
    static std::string setupError_;
    std::unique_ptr<Engine> engine_;
    int width_ = 128, height_ = 96;
};

// Colour distance in 0..1 per channel units (largest channel difference).
float ColourDistance(const Vector4& a, const Vector4& b);

}  // namespace ew::test
