// The shaped kinds' looks. Models are small voxel-style meshes: wooden parts carry atlas tiles
// (planks, bark) tinted per colour, plain colour parts draw on a white texture, and flames are
// unlit blended tongues that a flicker component keeps moving, with particles for embers and
// smoke. Each template is built so that the block's placement rule (position, turn) shows it
// right: doors and rainbows face the placer across local z, the trapdoor lies on the cell's floor
// once tipped about z, ladders and wall torches stand against the cell's north side.
#include "blocks/ShapedTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

constexpr const char* kWhite = "White";
constexpr float kPi = 3.14159265f;

struct TileUv {
    int x = -1, y = 0;  // x < 0: no tile (a plain colour on the white texture)
};
constexpr TileUv kPlanks{0, 4};
constexpr TileUv kBark{4, 14};

Vector4 Rgb(std::uint32_t hex, float a = 1) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, a};
}

// Boxes and tongues into one mesh, with the block faces' clockwise-from-outside winding.
class ModelBuilder {
public:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    void Box(Vector3 lo, Vector3 hi, const Vector4& colour, TileUv tile = {}) {
        const Vector3 a = lo, b = hi;
        Quad({a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}, Shade(colour, 1.0f), tile);   // up
        Quad({a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}, Shade(colour, 0.55f), tile);  // down
        Quad({b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}, Shade(colour, 0.8f), tile);   // north
        Quad({b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}, Shade(colour, 0.9f), tile);   // east
        Quad({a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, Shade(colour, 0.75f), tile);  // south
        Quad({a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}, Shade(colour, 0.85f), tile);  // west
    }

    // A flat flame tongue in the plane through `base` spanned by `across` and up, both sides.
    void Tongue(const Vector3& base, const Vector3& across, float height, const Vector4& foot, const Vector4& tip) {
        const Vector3 l = base - across * 0.5f, r = base + across * 0.5f, m = base + Vector3(0, height * 0.45f, 0),
                      t = base + Vector3(0, height, 0);
        const Vector3 ml = m - across * 0.32f, mr = m + across * 0.32f;
        const Vector4 mid = glm::mix(foot, tip, 0.45f);
        for (bool back : {false, true}) {
            Tri(l, ml, mr, foot, mid, mid, back);
            Tri(l, mr, r, foot, mid, foot, back);
            Tri(ml, t, mr, mid, tip, mid, back);
        }
    }

private:
    static Vector4 Shade(const Vector4& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

    void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector4& c, TileUv tile) {
        const int n = static_cast<int>(mesh->vertices.size());
        float uL = 0.5f, uR = 0.5f, vB = 0.5f, vT = 0.5f;
        if (tile.x >= 0) {
            uL = tile.x / 60.0f + 0.001f;
            uR = (tile.x + 1) / 60.0f - 0.001f;
            vB = (59 - tile.y) / 60.0f + 0.001f;
            vT = (60 - tile.y) / 60.0f - 0.001f;
        }
        const Vector2 uv[4] = {{uR, vB}, {uR, vT}, {uL, vT}, {uL, vB}};
        const Vector3 p[4] = {p0, p1, p2, p3};
        for (int i = 0; i < 4; ++i) {
            mesh->vertices.push_back(p[i]);
            mesh->uv.push_back(uv[i]);
            mesh->colors.push_back(c);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(n + i);
    }

    void Tri(const Vector3& a, const Vector3& b, const Vector3& c, const Vector4& ca, const Vector4& cb, const Vector4& cc,
             bool back) {
        const int n = static_cast<int>(mesh->vertices.size());
        for (const auto& [p, col] : {std::pair{a, ca}, {b, cb}, {c, cc}}) {
            mesh->vertices.push_back(p);
            mesh->uv.push_back({0.5f, 0.5f});
            mesh->colors.push_back(col);
        }
        if (back) {
            for (int i : {0, 2, 1}) mesh->triangles.push_back(n + i);
        } else {
            for (int i : {0, 1, 2}) mesh->triangles.push_back(n + i);
        }
    }
};

GameObject* MeshObject(Scene& s, const std::string& name, GameObject* parent, ModelBuilder& b, const char* material,
                       const char* texture) {
    GameObject* go = s.CreateObject(name, parent);
    b.mesh->name = name;
    b.mesh->RecalculateNormals();
    go->AddComponent<MeshFilter>()->mesh = b.mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->material = material;
    r->mainTexture = texture;
    return go;
}

// Flames sway: each tongue holder stretches and leans on a few sine waves of its own phase.
class FlameFlicker : public Component {
public:
    float phase = 0;
    float speed = 1;
    void Update() override {
        t_ += Time::deltaTime() * speed;
        const float s = 1.0f + 0.18f * std::sin(t_ * 11.0f + phase) + 0.09f * std::sin(t_ * 23.0f + phase * 2.3f);
        const float w = 1.0f + 0.08f * std::sin(t_ * 7.0f + phase * 0.7f);
        transform().localScale = Vector3(w, s, w);
        transform().localRotation = math::Euler(4.0f * std::sin(t_ * 5.0f + phase), 0, 5.0f * std::sin(t_ * 6.3f + phase));
    }

private:
    float t_ = 0;
};

// A small flame (the torch tip): core and outer tongues crossed, embers rising.
GameObject* MakeFlame(Scene& s, GameObject* parent, float size, float phase) {
    GameObject* root = s.CreateObject("Flame", parent);
    ModelBuilder b;
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 60.0f * kDeg2Rad;
        const Vector3 across(std::cos(a) * 0.22f * size, 0, std::sin(a) * 0.22f * size);
        b.Tongue({0, -0.02f, 0}, across, 0.42f * size, Rgb(0xFF7A10, 0.95f), Rgb(0xC81E00, 0.0f));
        b.Tongue({0, -0.01f, 0}, across * 0.55f, 0.26f * size, Rgb(0xFFF4A0, 1.0f), Rgb(0xFFB020, 0.2f));
    }
    GameObject* tongues = MeshObject(s, "Tongues", root, b, "Unlit", kWhite);
    auto* flicker = tongues->AddComponent<FlameFlicker>();
    flicker->phase = phase;
    auto* embers = s.CreateObject("Embers", root)->AddComponent<ParticleSystem>();
    embers->emissionRate = 6;
    embers->maxParticles = 12;
    embers->startLifetime = 0.7f;
    embers->lifetimeSpread = 0.2f;
    embers->startVelocity = Vector3(0, 0.6f, 0);
    embers->velocitySpread = Vector3(0.12f, 0.15f, 0.12f);
    embers->boxSize = Vector3(0.08f * size);
    embers->startColor = Rgb(0xFFD060);
    embers->endColor = Rgb(0xFF4000, 0);
    embers->startSize = 0.05f * size;
    embers->endSize = 0.02f;
    embers->shape = ParticleShape::Spark;
    embers->additive = true;
    return root;
}

// ---- doors --------------------------------------------------------------------------------

// Two blocks tall around its pivot (half a block above the cell's centre), spanning local z,
// thin across local x, so that the block's quarter-turn-less-one shows it across the placer's view.
GameObject* MakeDoor(Scene& s, const char* name, std::uint32_t colour, bool painted) {
    GameObject* root = s.CreateObject(name);
    const Vector4 main = Rgb(colour), trim = main * Vector4(0.7f, 0.7f, 0.7f, 1);
    // bare wood shows the planks; painted doors are plain colour, so the paint stays bright
    const TileUv grain = painted ? TileUv{} : kPlanks;
    ModelBuilder wood;
    const float t = 0.06f;  // half thickness
    wood.Box({-t, -1.0f, -0.47f}, {t, 1.0f, 0.47f}, main, grain);
    for (float side : {-1.0f, 1.0f}) {
        const float f0 = side * t, f1 = side * (t + 0.025f);
        const float lo = std::min(f0, f1), hi = std::max(f0, f1);
        // frame
        wood.Box({lo, -1.0f, -0.47f}, {hi, 1.0f, -0.39f}, trim, grain);
        wood.Box({lo, -1.0f, 0.39f}, {hi, 1.0f, 0.47f}, trim, grain);
        wood.Box({lo, 0.92f, -0.39f}, {hi, 1.0f, 0.39f}, trim, grain);
        wood.Box({lo, -1.0f, -0.39f}, {hi, -0.92f, 0.39f}, trim, grain);
        wood.Box({lo, -0.08f, -0.39f}, {hi, 0.0f, 0.39f}, trim, grain);
        wood.Box({lo, -0.55f, -0.04f}, {hi, -0.08f, 0.04f}, trim, grain);
    }
    MeshObject(s, "Door Leaf", root, wood, "Default", painted ? kWhite : "");
    ModelBuilder plain;
    // a window in the upper half and a brass knob on both faces
    plain.Box({-t - 0.005f, 0.22f, -0.3f}, {t + 0.005f, 0.8f, 0.3f}, Rgb(0xA8D8F0, 0.55f));
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * (t + 0.02f), x1 = side * (t + 0.09f);
        plain.Box({std::min(x0, x1), -0.14f, 0.28f}, {std::max(x0, x1), -0.06f, 0.36f}, Rgb(0xE8C050));
    }
    MeshObject(s, "Door Fittings", root, plain, "Transparent", kWhite);
    return root;
}

// Tipped a quarter turn about z by the block, local -x becomes down: the hatch lies on the floor.
GameObject* MakeTrapdoor(Scene& s) {
    GameObject* root = s.CreateObject("Trapdoor");
    ModelBuilder wood;
    const Vector4 main = Rgb(0xC89858), dark = Rgb(0x7A5430);
    wood.Box({-0.5f, -0.47f, -0.47f}, {-0.4f, 0.47f, 0.47f}, main, kPlanks);
    wood.Box({-0.4f, -0.47f, -0.06f}, {-0.37f, 0.47f, 0.06f}, dark, kPlanks);
    wood.Box({-0.4f, -0.06f, -0.47f}, {-0.37f, 0.06f, 0.47f}, dark, kPlanks);
    MeshObject(s, "Hatch", root, wood, "Default", "");
    ModelBuilder iron;
    for (float y : {-0.3f, 0.3f}) iron.Box({-0.4f, y - 0.05f, 0.28f}, {-0.36f, y + 0.05f, 0.5f}, Rgb(0x505058));
    iron.Box({-0.4f, -0.04f, -0.44f}, {-0.33f, 0.04f, -0.36f}, Rgb(0x303036));
    MeshObject(s, "Hinges", root, iron, "Default", kWhite);
    return root;
}

// ---- ladder, torches, decorations -----------------------------------------------------------

// Against the cell's north side (+z) before the block turns it to the placer.
GameObject* MakeLadder(Scene& s) {
    GameObject* root = s.CreateObject("Ladder");
    ModelBuilder b;
    const Vector4 wood = Rgb(0xB08050);
    for (float x : {-0.38f, 0.3f}) b.Box({x, -0.5f, 0.36f}, {x + 0.08f, 0.5f, 0.46f}, wood, kPlanks);
    for (int i = 0; i < 4; ++i) {
        const float y = -0.375f + 0.25f * static_cast<float>(i);
        b.Box({-0.3f, y - 0.03f, 0.38f}, {0.3f, y + 0.03f, 0.44f}, Rgb(0xC89860), kPlanks);
    }
    MeshObject(s, "Rails", root, b, "Default", "");
    return root;
}

GameObject* MakeTorchFlame(Scene& s) {
    GameObject* root = s.CreateObject("Torch Flame");
    MakeFlame(s, root, 0.8f, 0.0f);
    return root;
}

// A stick leaning out from a bracket on the cell's north side, its flame on top.
GameObject* MakeWallTorch(Scene& s) {
    GameObject* root = s.CreateObject("Wall Torch");
    ModelBuilder bracket;
    bracket.Box({-0.08f, -0.3f, 0.44f}, {0.08f, -0.1f, 0.5f}, Rgb(0x404046));
    MeshObject(s, "Bracket", root, bracket, "Default", kWhite);
    GameObject* stick = s.CreateObject("Stick", root);
    stick->transform().localPosition = Vector3(0, -0.2f, 0.42f);
    stick->transform().localRotation = math::Euler(-25.0f, 0, 0);  // leaning out, away from the wall
    ModelBuilder wood;
    wood.Box({-0.04f, -0.2f, -0.04f}, {0.04f, 0.3f, 0.04f}, Rgb(0x8A6038), kBark);
    wood.Box({-0.055f, 0.22f, -0.055f}, {0.055f, 0.32f, 0.055f}, Rgb(0x3A2A20), kBark);
    MeshObject(s, "Wood", stick, wood, "Default", "");
    GameObject* flame = MakeFlame(s, stick, 0.7f, 1.7f);
    flame->transform().localPosition = Vector3(0, 0.32f, 0);
    return root;
}

GameObject* MakePoop(Scene& s) {
    GameObject* root = s.CreateObject("Poop");
    ModelBuilder b;
    const Vector4 brown = Rgb(0x6A4020), light = Rgb(0x805030);
    b.Box({-0.26f, -0.5f, -0.26f}, {0.26f, -0.36f, 0.26f}, brown);
    b.Box({-0.2f, -0.36f, -0.2f}, {0.2f, -0.24f, 0.2f}, light);
    b.Box({-0.13f, -0.24f, -0.13f}, {0.13f, -0.13f, 0.13f}, brown);
    b.Box({-0.05f, -0.13f, -0.07f}, {0.05f, -0.05f, 0.03f}, light);
    MeshObject(s, "Pile", root, b, "Default", kWhite);
    return root;
}

// A bow of six bands over local z from the cell's floor, small clouds at both feet.
GameObject* MakeRainbow(Scene& s) {
    GameObject* root = s.CreateObject("Rainbow");
    ModelBuilder b;
    const std::uint32_t bands[] = {0xE82A2A, 0xF58A1E, 0xF5D82A, 0x3EB83E, 0x2F72E0, 0x8A3EC8};
    constexpr int kSteps = 18;
    for (int band = 0; band < 6; ++band) {
        const float r = 0.46f - 0.045f * static_cast<float>(band);
        for (int i = 0; i < kSteps; ++i) {
            const float a0 = kPi * static_cast<float>(i) / kSteps, a1 = kPi * static_cast<float>(i + 1) / kSteps;
            const float z0 = -std::cos(a0) * r, z1 = -std::cos(a1) * r;
            const float y0 = std::sin(a0) * r, y1 = std::sin(a1) * r;
            const float zl = std::min(z0, z1), zh = std::max(z0, z1) + 0.01f;
            const float yl = std::min(y0, y1) - 0.022f, yh = std::max(y0, y1) + 0.022f;
            b.Box({-0.03f, -0.5f + yl, zl}, {0.03f, -0.5f + yh, zh}, Rgb(bands[band]));
        }
    }
    for (float z : {-0.36f, 0.36f}) {
        b.Box({-0.1f, -0.5f, z - 0.12f}, {0.1f, -0.38f, z + 0.12f}, Rgb(0xFAFCFF));
        b.Box({-0.08f, -0.38f, z - 0.07f}, {0.08f, -0.32f, z + 0.06f}, Rgb(0xFFFFFF));
    }
    MeshObject(s, "Bow", root, b, "Default", kWhite);
    return root;
}

// Flames licking over the whole burning block, embers and a wisp of smoke above it.
GameObject* MakeFire(Scene& s) {
    GameObject* root = s.CreateObject("Fire");
    static constexpr float kSpots[][3] = {{-0.25f, 0.5f, -0.2f}, {0.22f, 0.5f, 0.25f}, {0.05f, 0.5f, -0.05f},
                                          {-0.2f, 0.5f, 0.28f},  {0.3f, 0.5f, -0.3f}};
    int i = 0;
    for (const auto& p : kSpots) {
        GameObject* holder = s.CreateObject("Flames", root);
        holder->transform().localPosition = Vector3(p[0], p[1] - 0.05f, p[2]);
        ModelBuilder b;
        const float h = 0.55f + 0.12f * static_cast<float>(i % 3);
        for (int k = 0; k < 2; ++k) {
            const float a = (static_cast<float>(k) * 90.0f + 20.0f * static_cast<float>(i)) * kDeg2Rad;
            const Vector3 across(std::cos(a) * 0.42f, 0, std::sin(a) * 0.42f);
            b.Tongue({0, 0, 0}, across, h, Rgb(0xFF8A18, 0.95f), Rgb(0xD02000, 0.0f));
            b.Tongue({0, 0, 0}, across * 0.5f, h * 0.55f, Rgb(0xFFF0A0, 1.0f), Rgb(0xFFA020, 0.25f));
        }
        GameObject* tongues = MeshObject(s, "Tongues", holder, b, "Unlit", kWhite);
        auto* flicker = tongues->AddComponent<FlameFlicker>();
        flicker->phase = 1.3f * static_cast<float>(i);
        flicker->speed = 0.9f + 0.07f * static_cast<float>(i);
        ++i;
    }
    // lower tongues up the sides
    for (int side = 0; side < 4; ++side) {
        GameObject* holder = s.CreateObject("Side Flames", root);
        const float a = static_cast<float>(side) * 90.0f * kDeg2Rad;
        const Vector3 out(std::sin(a) * 0.51f, 0, std::cos(a) * 0.51f);
        holder->transform().localPosition = out + Vector3(0, -0.1f, 0);
        ModelBuilder b;
        const Vector3 across(std::cos(a) * 0.8f, 0, -std::sin(a) * 0.8f);
        b.Tongue({0, 0, 0}, across, 0.5f, Rgb(0xFF7A10, 0.85f), Rgb(0xC01800, 0.0f));
        GameObject* tongues = MeshObject(s, "Tongues", holder, b, "Unlit", kWhite);
        tongues->AddComponent<FlameFlicker>()->phase = 0.7f + 2.1f * static_cast<float>(side);
    }
    auto* embers = s.CreateObject("Embers", root)->AddComponent<ParticleSystem>();
    embers->transform().localPosition = Vector3(0, 0.55f, 0);
    embers->emissionRate = 10;
    embers->maxParticles = 20;
    embers->boxSize = Vector3(0.8f, 0.1f, 0.8f);
    embers->startLifetime = 1.0f;
    embers->lifetimeSpread = 0.3f;
    embers->startVelocity = Vector3(0, 1.2f, 0);
    embers->velocitySpread = Vector3(0.3f, 0.3f, 0.3f);
    embers->startColor = Rgb(0xFFC040);
    embers->endColor = Rgb(0xFF3000, 0);
    embers->startSize = 0.07f;
    embers->endSize = 0.03f;
    embers->shape = ParticleShape::Spark;
    embers->additive = true;
    auto* smoke = s.CreateObject("Smoke", root)->AddComponent<ParticleSystem>();
    smoke->transform().localPosition = Vector3(0, 1.0f, 0);
    smoke->emissionRate = 3;
    smoke->maxParticles = 8;
    smoke->boxSize = Vector3(0.4f, 0.1f, 0.4f);
    smoke->startLifetime = 2.0f;
    smoke->startVelocity = Vector3(0, 0.7f, 0);
    smoke->velocitySpread = Vector3(0.15f, 0.1f, 0.15f);
    smoke->startColor = Rgb(0x3A3430, 0.45f);
    smoke->endColor = Rgb(0x6A6460, 0);
    smoke->startSize = 0.25f;
    smoke->endSize = 0.6f;
    return root;
}

}  // namespace

void RegisterShapedTemplates(Scene& scene) {
    if (!TextureLibrary::Find(kWhite)) {
        auto white = std::make_shared<Texture2D>(Image(1, 1));
        white->image.SetColor(0, 0, Vector4(1));
        TextureLibrary::Register(kWhite, white);
    }
    scene.RegisterTemplate("Objects/Ladder", MakeLadder);
    struct DoorLook {
        const char* path;
        const char* name;
        std::uint32_t colour;
    };
    static constexpr DoorLook kDoors[] = {
        {"Objects/Door", "Door", 0xC89858},           {"Objects/DoorBlue", "Door Blue", 0x5A8AE8},
        {"Objects/DoorGreen", "Door Green", 0x58B858}, {"Objects/DoorPink", "Door Pink", 0xF29AC0},
        {"Objects/DoorPurple", "Door Purple", 0xA060D0}, {"Objects/DoorYellow", "Door Yellow", 0xF2D050},
    };
    for (const DoorLook& d : kDoors) {
        const bool painted = d.colour != kDoors[0].colour;
        scene.RegisterTemplate(d.path, [d, painted](Scene& s) { return MakeDoor(s, d.name, d.colour, painted); });
    }
    scene.RegisterTemplate("Objects/Trapdoor", MakeTrapdoor);
    scene.RegisterTemplate("Objects/Flame", MakeTorchFlame);
    scene.RegisterTemplate("Objects/WallTorch", MakeWallTorch);
    scene.RegisterTemplate("Objects/Poop", MakePoop);
    scene.RegisterTemplate("Objects/Rainbow", MakeRainbow);
    scene.RegisterTemplate("Objects/Fire", MakeFire);
}

}  // namespace ew
