/*
 * Creates the player's objects in a scene and wires them together: the body with its controller,
 * the arm with the block holder, the view camera with its effects and highlight, and the object
 * that carries the player and input controllers. The returned rig points at the pieces. Some links
 * are left for later: MoxFirstPersonController::Start hangs the camera and arm in place, and
 * PlayerController::Start connects the input controller.
 */
#include "player/PlayerRig.h"

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "player/HighlightBlock.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "shell/settings/PlayerOptions.h"

namespace ew {
namespace {

// A unit cube a little larger than a block, drawn unlit and blended over it.
std::shared_ptr<Mesh> HighlightCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Highlight";
    // Half the edge length: the cube is 1.02 wide and stands 0.01 out on each side, so its faces
    // do not coincide with those of a unit block and flicker.
    const float s = 0.51f;
    const Vector3 n[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (const Vector3& normal : n) {
        // u has to be perpendicular to the normal, or the cross product would vanish. For the
        // normal (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0).
        Vector3 u = std::fabs(normal.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = glm::cross(normal, u);
        Vector3 c = normal * s;
        // Each face gets four vertices of its own, 24 in all, so the recalculated normals stay
        // flat instead of blending across edges.
        int base = static_cast<int>(mesh->vertices.size());
        for (Vector2 k : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1)}) {
            mesh->vertices.push_back(c + u * (k.x * s) + v * (k.y * s));
            mesh->uv.push_back(Vector2((k.x + 1) / 2, (k.y + 1) / 2));
        }
        // Two triangles share the diagonal from corner 0 to corner 2. Since u cross v gives the
        // normal, this order runs counterclockwise seen from outside; reversing it would turn the
        // faces inward.
        for (int i : {0, 2, 1, 0, 3, 2})
            mesh->triangles.push_back(base + i);
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

void CameraFieldOfView::LateUpdate() {
    // Read every frame, so a changed setting shows without rebuilding the rig.
    if (camera) camera->fieldOfView = shell::FieldOfView();
}

PlayerRig BuildPlayerRig(Scene& scene, World* world, PhysicsWorld* physics, Camera* camera) {
    PlayerRig rig;
    if (physics)
        physics->IgnoreLayerCollision(PlayerLayers::Player, PlayerLayers::NoWalk);

    // A second rig in the same scene finds the template and does not register it again.
    if (!scene.LoadTemplate(kHighlightTemplate)) {
        scene.RegisterTemplate(kHighlightTemplate, [](Scene& s) {
            GameObject* go = s.CreateObject("Highlight");
            go->AddComponent<MeshFilter>()->mesh = HighlightCube();
            auto* r = go->AddComponent<MeshRenderer>();
            r->material = "Unlit";
            // a plain colour: without a texture of its own the cube would spread the whole
            // block atlas over the block it marks
            r->mainTexture = kHighlightTexture;
            r->color = Vector4(1, 1, 1, 0.25f);
            go->SetActive(false);
            return go;
        });
    }

    // the body
    rig.body = scene.CreateObject("Player");
    rig.body->tag = "Player";
    rig.body->layer = PlayerLayers::Player;
    rig.controller = rig.body->AddComponent<CharacterController>();
    rig.controller->radius = 0.4f;
    rig.controller->height = 1.8f;
    // With a height of 1.8 around this centre, the controller reaches from 1.05 below the body's
    // position to 0.75 above it.
    rig.controller->center = Vector3(0, -0.15f, 0);
    rig.controller->stepOffset = 0.3f;
    rig.controller->slopeLimit = 45;
    rig.camHolder = scene.CreateObject("CamHolder", rig.body);
    // Created without a parent; once the arm hangs under the camera, the holder's offset below
    // keeps the held block at a fixed place in the view.
    GameObject* arm = scene.CreateObject("Arm");
    rig.blockHolder = scene.CreateObject("BlockHolder", arm);
    rig.blockHolder->transform().localPosition = Vector3(0.45f, -0.38f, 0.8f);
    rig.blockHolder->transform().localScale = Vector3(0.15f);
    rig.firstPerson = rig.body->AddComponent<MoxFirstPersonController>();
    rig.firstPerson->camHolder = rig.camHolder;
    rig.firstPerson->arm = &arm->transform();
    rig.firstPerson->voxelLayers = LayerMask::Of({PlayerLayers::Default});
    rig.firstPerson->jumpLayers = LayerMask::Of({PlayerLayers::Default});
    // LadderAhead gives up while this mask is none, its default, so climbing depends on this line.
    rig.firstPerson->ladderLayers = LayerMask::Of({PlayerLayers::Ladder});

    // the view camera
    rig.camera = camera ? camera : Camera::FindMain(scene);
    if (!rig.camera) {
        GameObject* camObject = scene.CreateObject("Main Camera");
        camObject->tag = "MainCamera";
        rig.camera = camObject->AddComponent<Camera>();
        rig.camera->nearClipPlane = 0.1f;
    }
    rig.camera->fieldOfView = shell::FieldOfView();
    rig.camera->gameObject()->AddComponent<CameraFieldOfView>()->camera = rig.camera;
    rig.effects = rig.camera->GetComponent<CameraEffects>();
    if (!rig.effects)
        rig.effects = rig.camera->gameObject()->AddComponent<CameraEffects>();
    // Set here, so the body's Start skips its own search for the effects.
    rig.firstPerson->effects = rig.effects;
    // The highlight and the buttons share this mask, so marking and editing consider the same
    // layers. It includes NoWalk: the body passes through such objects, yet the view ray can still
    // hit them.
    const LayerMask targets =
        LayerMask::Of({PlayerLayers::Default, PlayerLayers::NoWalk, PlayerLayers::Player, PlayerLayers::Creature});
    rig.highlight = rig.camera->gameObject()->AddComponent<HighlightBlock>();
    rig.highlight->raycastMask = targets;
    rig.highlight->highlightTemplate = scene.LoadTemplate(kHighlightTemplate);

    // the player controller and its buttons
    GameObject* controllerObject = scene.CreateObject("PlayerController");
    rig.input = controllerObject->AddComponent<MoxInputController>();
    rig.input->raycastMask = targets;
    rig.player = controllerObject->AddComponent<PlayerController>();
    rig.player->firstPersonController = rig.firstPerson;
    rig.player->inputController = rig.input;
    rig.player->mainCamera = rig.camera;
    rig.player->world = world;
    rig.player->blockHolder = &rig.blockHolder->transform();
    return rig;
}

}  // namespace ew
