// The other players' figures.
#include "netplay/Avatar.h"

#include <memory>

#include "engine/net/NetworkIdentity.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "netgame/NetworkName.h"
#include "netgame/NetworkPosition.h"
#include "world/Block.h"

namespace ew::netplay {

namespace {

// A box from lo to hi: six faces of four corners, clockwise from outside as the renderer wants.
void AddBox(Mesh& mesh, const Vector3& lo, const Vector3& hi) {
    for (int side = 0; side < 6; ++side) {
        const auto corners = FaceCorners(static_cast<Block::Direction>(side), lo, hi);
        // The index of this face's first corner, taken before the corners are added.
        const int n = static_cast<int>(mesh.vertices.size());
        for (const Vector3& c : corners) {
            mesh.vertices.push_back(c);
            mesh.uv.emplace_back(0, 0);
        }
        // Two triangles share the diagonal from the first corner to the third. For the second face
        // of a fresh mesh n is 4, giving 4, 5, 6 and 4, 6, 7.
        mesh.triangles.insert(mesh.triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    }
}

// One body for every avatar: the object's origin is at the feet of a player 1.8 tall.
std::shared_ptr<Mesh> BodyMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Avatar";
    AddBox(*mesh, {-0.25f, 0.0f, -0.12f}, {-0.02f, 0.8f, 0.12f});  // legs
    AddBox(*mesh, {0.02f, 0.0f, -0.12f}, {0.25f, 0.8f, 0.12f});
    AddBox(*mesh, {-0.3f, 0.8f, -0.15f}, {0.3f, 1.45f, 0.15f});  // trunk
    AddBox(*mesh, {-0.2f, 1.45f, -0.2f}, {0.2f, 1.85f, 0.2f});   // head
    // Runs after all four boxes are in, since normals come from the finished triangles. Faces
    // share no vertices, so each keeps its own flat normal and the edges stay sharp.
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

void Avatar::Awake() {
    GameObject* body = scene().CreateObject("Body", gameObject());
    body->AddComponent<MeshFilter>()->mesh = BodyMesh();
    auto* look = body->AddComponent<MeshRenderer>();
    look->material = "Default";
    look->color = Vector4(0.25f, 0.45f, 0.85f, 1);
    body_ = body->handle();

    GameObject* tag = scene().CreateObject("Name", gameObject());
    // The head ends at 1.85, so the label's origin is 0.35 above it.
    tag->transform().localPosition = Vector3(0, 2.2f, 0);
    auto* text = tag->AddComponent<TextMesh>();
    text->faceCamera = true;
    text->characterSize = 0.12f;
    // Only the name at this moment; Update copies later changes, such as one received by
    // NetworkName.
    text->text = gameObject()->name;
    label_ = text->handle<TextMesh>();
}

void Avatar::Update() {
    // The handle may yield null, so it is tested before the text is compared.
    if (TextMesh* text = label_.Get(); text && text->text != gameObject()->name)
        text->text = gameObject()->name;
    const bool show = !hiddenHere && !isOwn();
    // Only the children are switched. This object stays active with its network components, and
    // the figure can be shown again when hiddenHere or ownership changes.
    for (Transform* child : transform().children()) {
        if (child->gameObject()->activeSelf() != show)
            child->gameObject()->SetActive(show);
    }
}

std::string Avatar::label() const {
    const TextMesh* text = label_.Get();
    return text ? text->text : gameObject()->name;
}

// Needs both a client-side identity and authority, so a copy without an identity counts as someone
// else's.
bool Avatar::isOwn() const {
    const auto* id = gameObject()->GetComponent<net::NetworkIdentity>();
    return id && id->isClient() && id->hasAuthority();
}

bool AvatarObservers::OnRebuildObservers(std::set<net::PeerId>& observers, bool) {
    // With no callback set, the observers are left for the layer to decide, and calling an empty
    // std::function would throw.
    if (!joined)
        return false;
    joined(observers);
    return true;
}

void RegisterAvatarTemplate(Scene& scene) {
    scene.RegisterTemplate(kAvatarTemplate, [](Scene& s) {
        GameObject* go = s.CreateObject("Player");
        // The same constant is the template's key and its asset id, so the two must change
        // together.
        go->AddComponent<net::NetworkIdentity>()->assetId = kAvatarTemplate;
        go->AddComponent<netgame::NetworkName>();
        go->AddComponent<netgame::NetworkPosition>();
        // Its joined callback is not set here; the code that spawns avatars on the server has to
        // supply it.
        go->AddComponent<AvatarObservers>();
        go->AddComponent<Avatar>();
        return go;
    });
}

}  // namespace ew::netplay
