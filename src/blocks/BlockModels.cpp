#include "blocks/BlockModels.h"

#include <array>

#include "blocks/BlockMatMover.h"
#include "blocks/Catalogue.h"
#include "blocks/DecorationBlocks.h"
#include "blocks/DoorBlocks.h"
#include "blocks/FenceBlocks.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "world/MeshData.h"

namespace ew {
namespace {

using Dir = Block::Direction;
constexpr std::array<Dir, 6> kFaces = {Dir::up, Dir::down, Dir::north, Dir::east, Dir::south, Dir::west};

struct ModelData {
    std::shared_ptr<Mesh> mesh;
    // the scene object that gives a shaped kind its look (a door, a ladder...), and the scale
    // that fits it into one cell
    const char* look = nullptr;
    float lookScale = 1;
    float lookYaw = 0;  // turned to the icon camera where the object is a flat panel
    const char* material = "Opaque";
    bool strip = false;  // made for the first strip: a mover shifts it
    int xPos = 0, yPos = 0;
};

ModelData MakeModelData(BlockObj::BlockType type) {
    ModelData out;
    BlockRef block = BlockObj::CreateBlock(type);
    MeshData faces;
    // a lone block at the origin; without a chunk no kind makes its scene object here
    block->FaceDataUp(nullptr, 0, 0, 0, faces);
    block->FaceDataDown(nullptr, 0, 0, 0, faces);
    block->FaceDataNorth(nullptr, 0, 0, 0, faces);
    block->FaceDataEast(nullptr, 0, 0, 0, faces);
    block->FaceDataSouth(nullptr, 0, 0, 0, faces);
    block->FaceDataWest(nullptr, 0, 0, 0, faces);

    Block::Tile up = block->TexturePosition(Dir::up);
    out.strip = up.x % 6 == 0;
    for (Dir d : kFaces) out.strip = out.strip && block->TexturePosition(d) == StripTile(up.x, up.y, d);
    out.xPos = up.x / 6;
    out.yPos = up.y;

    out.mesh = std::make_shared<Mesh>();
    out.mesh->name = std::string(EnumName(type)) + " Model";
    out.mesh->vertices = faces.vertices;
    out.mesh->triangles = faces.triangles;
    out.mesh->uv = faces.uv;
    if (out.strip) {
        Vector2 shift = BlockMatMover::Offset(out.xPos, out.yPos);
        for (Vector2& uv : out.mesh->uv) uv -= shift;
    }
    out.mesh->RecalculateNormals();
    out.mesh->MarkChanged();
    if (block->IsTransparent()) out.material = block->ShouldCollide() ? "Transparent" : "Cutout";
    if (const auto* door = dynamic_cast<const DoorLikeBlock*>(block.get())) {
        out.look = door->TemplatePath();
        const bool trapdoor = dynamic_cast<const BlockTrapdoor*>(block.get()) != nullptr;
        out.lookScale = trapdoor ? 1.0f : 0.5f;  // a door is two cells tall
        out.lookYaw = trapdoor ? 0.0f : -45.0f;
    } else if (dynamic_cast<const BlockTorchWall*>(block.get())) {
        out.look = BlockTorchWall::kTemplate;
    } else if (dynamic_cast<const BlockPoop*>(block.get())) {
        out.look = BlockPoop::kTemplate;
    } else if (dynamic_cast<const BlockRainbow*>(block.get())) {
        out.look = BlockRainbow::kTemplate;
    } else if (dynamic_cast<const BlockLadder*>(block.get())) {
        out.look = BlockLadder::kTemplate;
    }
    return out;
}

}  // namespace

std::string BlockModelPath(BlockObj::BlockType type) {
    const char* name = EnumName(type);
    return std::string("Blocks/") + (name ? name : "?");
}

const Template* BlockModelTemplate(Scene& scene, BlockObj::BlockType type) {
    if (!HasBlockClass(type)) return nullptr;
    const std::string path = BlockModelPath(type);
    if (const Template* t = scene.LoadTemplate(path)) return t;
    // the mesh is made once and shared by every copy; the mover changes the renderer, not it
    ModelData data = MakeModelData(type);
    std::string name = std::string(EnumName(type)) + " Model";
    scene.RegisterTemplate(path, [data, name](Scene& s) {
        GameObject* go = s.CreateObject(name);
        go->AddComponent<MeshFilter>()->mesh = data.mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->material = data.material;
        if (data.strip) {
            auto* mover = go->AddComponent<BlockMatMover>();
            mover->renderer = r;
            mover->XPos = data.xPos;
            mover->YPos = data.yPos;
            mover->Apply();
        }
        // the look of a shaped kind, where the scene has it (the world's templates)
        if (const Template* look = data.look ? s.LoadTemplate(data.look) : nullptr) {
            if (GameObject* copy = s.Instantiate(look, Vector3(0), math::Identity(), go)) {
                copy->transform().localPosition = Vector3(0);
                copy->transform().localScale = Vector3(data.lookScale);
                copy->transform().localRotation = math::Euler(0, data.lookYaw, 0);
            }
        }
        return go;
    });
    return scene.LoadTemplate(path);
}

Camera* CreateIconCamera(Scene& scene) {
    const Vector3 stage(0, 1000, 0);
    GameObject* go = scene.CreateObject("Icon Camera");
    go->transform().SetEulerAngles(Vector3(30, 45, 0));
    go->transform().SetPosition(stage - go->transform().forward() * 3.6f);
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 30;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 10;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Vector4(0, 0, 0, 0);
    go->SetActive(false);
    return cam;
}

}  // namespace ew
