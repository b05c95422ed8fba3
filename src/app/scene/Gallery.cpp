/*
 * Opens a window, fills a scene with one of five exhibits of the creature art and draws frames
 * until it is told to quit or has drawn a set number. RunGallery picks the view from the gallery
 * option. Each view calls Backdrop for light, ground and camera, then stands models or pictures in
 * the scene and captions them with Label. Poses are set through the animators' parameters while
 * the scene is built; after that the components move by themselves as the engine steps. A scripted
 * run uses a fixed time step and can save its last frame as a PNG.
 */
#include "app/scene/Gallery.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/WindowedRunner.h"
#include "creatures/art/CreatureAnimators.h"
#include "creatures/art/CreatureEffects.h"
#include "creatures/art/CreatureIcons.h"
#include "creatures/art/MenuPicture.h"
#include "creatures/art/Models.h"
#include "creatures/art/VoxelModel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Visibility.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

namespace ew::app {
namespace {

using namespace creature_art;
using Type = Creature::CreatureType;

const Vector4 kSky(0.51171875f, 0.765625f, 0.921875f, 1);

// A flat square at height y, facing up (or a wall facing -z when `upright`), coloured and textured.
std::shared_ptr<Mesh> Quad(float halfWidth, float halfHeight, bool upright, const Vector4& colour, float uvRepeat) {
    // Both vertex orders wind so that the shared triangle list faces along the normal given: edge
    // 0-1 crossed with edge 0-2 points to -z for the wall and to +y for the ground. Reordering the
    // corners of one without the other would turn it away from the viewer.
    auto m = std::make_shared<Mesh>();
    if (upright) {
        m->vertices = {{-halfWidth, -halfHeight, 0},
                       {-halfWidth, halfHeight, 0},
                       {halfWidth, halfHeight, 0},
                       {halfWidth, -halfHeight, 0}};
        m->normals.assign(4, Vector3(0, 0, -1));
    } else {
        m->vertices = {{-halfWidth, 0, halfHeight},
                       {halfWidth, 0, halfHeight},
                       {halfWidth, 0, -halfHeight},
                       {-halfWidth, 0, -halfHeight}};
        m->normals.assign(4, Vector3(0, 1, 0));
    }
    m->uv = {{0, 0}, {0, uvRepeat}, {uvRepeat, uvRepeat}, {uvRepeat, 0}};
    // A wall shows its picture exactly once, so uvRepeat has no effect when `upright` is set.
    if (upright)
        m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->colors.assign(4, colour);
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->MarkChanged();
    return m;
}

// Grass in tiles of two units, two greens in a loose pattern, so the ground reads as ground.
std::shared_ptr<Mesh> Meadow() {
    // 60 by 60 tiles of two units cover -60 to 60 on both axes. Tiles do not share vertices, so
    // each keeps one flat shade instead of blending into its neighbours.
    auto m = std::make_shared<Mesh>();
    for (int x = -30; x < 30; ++x)
        for (int z = -30; z < 30; ++z) {
            float fx = static_cast<float>(x) * 2, fz = static_cast<float>(z) * 2;
            // Index of this tile's first corner, read before the four are added; the triangle
            // indices below count from it.
            int n = static_cast<int>(m->vertices.size());
            m->vertices.insert(m->vertices.end(), {{fx, 0, fz + 2}, {fx + 2, 0, fz + 2}, {fx + 2, 0, fz}, {fx, 0, fz}});
            unsigned h = static_cast<unsigned>(x * 73856093) ^ static_cast<unsigned>(z * 19349663);
            // h % 5 is 0 to 4, so k is one of five steps from 0.94 to 1.0; a remainder of 2 gives
            // 0.97. The hash depends only on x and z, so the pattern is the same in every run.
            float k = 0.94f + 0.06f * static_cast<float>(h % 5) / 4.0f;
            m->colors.insert(m->colors.end(), 4, Vector4(0.43f * k, 0.71f * k, 0.31f * k, 1));
            m->normals.insert(m->normals.end(), 4, Vector3(0, 1, 0));
            m->uv.insert(m->uv.end(), 4, Vector2(0.5f));
            for (int t : {0, 1, 2, 0, 2, 3})
                m->triangles.push_back(n + t);
        }
    m->MarkChanged();
    return m;
}

// Material and texture go in as names, not objects. A picture made at run time is therefore first
// registered in the TextureLibrary, as IconsView does, and then passed here by that name.
GameObject* AddMesh(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, const std::string& material,
                    const std::string& texture, const Vector3& at) {
    GameObject* go = scene.CreateObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->material = material;
    r->mainTexture = texture;
    return go;
}

void Label(Scene& scene, const std::string& text, const Vector3& at, float size = 0.3f,
           const Vector4& colour = {0.12f, 0.1f, 0.16f, 1}) {
    GameObject* go = scene.CreateObject("Label");
    go->transform().SetPosition(at);
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = size;
    t->color = colour;
    t->faceCamera = true;
}

// Sky, sun, a meadow to stand on, and the camera.
Camera* Backdrop(Scene& scene, Vector3 eye, Vector3 target, float fov) {
    // Numbers missing from the end of the text leave the view's own values in place: "1,2,-3"
    // moves the eye and keeps the target. The eye is a copy, so the yaws a view works out with
    // ThreeQuarters still follow its original eye.
    if (const char* text = std::getenv("EW_GALLERY_EYE")) {
        // a closer look for whoever checks the models: "x,y,z,tx,ty,tz"
        std::sscanf(text, "%f,%f,%f,%f,%f,%f", &eye.x, &eye.y, &eye.z, &target.x, &target.y, &target.z);
        fov = 40;
    }
    auto* settings = scene.CreateObject("Render Settings")->AddComponent<RenderSettings>();
    settings->ambientLight = Vector4(0.6f, 0.63f, 0.7f, 1);
    settings->fog = true;
    // The same colour as the camera's background, so the far meadow fades into the sky instead of
    // ending in a visible edge.
    settings->fogColor = kSky;
    settings->fogStart = 0.75f;
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetRotation(math::Euler(52, 28, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Vector4(1, 0.96f, 0.88f, 1);
    light->intensity = 0.8f;
    AddMesh(scene, "Meadow", Meadow(), "Default", "", Vector3(0, 0, 0));
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(eye);
    // The eye and the target must differ, since their difference is the direction looked along.
    cam->transform().SetRotation(math::LookRotation(target - eye));
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    camera->fieldOfView = fov;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 90;
    return camera;
}

// "RedDragon" becomes "Red". The size test is a strict one, so a name that is just "Dragon" stays
// whole and no caption comes out empty; names without the ending are unchanged.
std::string ShortName(Type type) {
    std::string name = EnumName(type);
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "Dragon") == 0)
        name.resize(name.size() - 6);
    return name;
}

// Overwrites position, rotation and scale together, so a pose set earlier is lost. It returns the
// model it was given, which lets a call wrap the builder. The yaw is in degrees.
GameObject* Place(GameObject* model, const Vector3& at, float yaw, float scale = 1) {
    model->transform().SetPosition(at);
    model->transform().SetRotation(math::Euler(0, yaw, 0));
    model->transform().localScale = Vector3(scale);
    return model;
}

// Plays effects again and again, for a gallery that runs on.
class Replay : public Component {
public:
    Effect effect;
    float every = 2.5f;
    void Update() override {
        // The clock restarts from `every` and the overshoot is dropped, so plays are at least that
        // many seconds apart.
        clock_ -= engine().deltaTime();
        if (clock_ > 0)
            return;
        clock_ = every;
        effect.Stop(false);
        effect.Play();
    }

private:
    // Starting at zero makes the first Update play the effect at once instead of after a full
    // wait.
    float clock_ = 0;
};

// Flies its object round a circle, facing the way it goes.
class Circler : public Component {
public:
    Vector3 centre{0};
    float radius = 3, speed = 0.7f, angle = 0;
    void Update() override {
        // The speed is in radians per second: at 0.7 a lap takes about 9 seconds.
        angle += speed * engine().deltaTime();
        // The height is multiplied by 1, not by the radius, so the bob stays within 0.12 units
        // however wide the circle is, and it rises and falls twice a lap.
        Vector3 p = centre +
                    Vector3(std::cos(angle), 0.12f * std::sin(angle * 2), std::sin(angle)) * Vector3(radius, 1, radius);
        // The direction of travel for a growing angle, without the bob, so the nose stays level.
        // At angle 0 the object is at +x from the centre and faces +z. A negative speed would make
        // it fly backwards.
        Vector3 ahead(-std::sin(angle), 0, std::cos(angle));
        transform().SetPosition(p);
        transform().SetRotation(math::LookRotation(ahead) * math::Euler(0, 0, 18));  // banking into the turn
    }
};

// The yaw that shows a model standing at `at` three quarters of its face, seen from `eye`.
float ThreeQuarters(const Vector3& at, const Vector3& eye, float turn = -35) {
    // atan2 of x over z gives the yaw that points +z at the eye, and height plays no part. For a
    // model at the origin and an eye at (0, 8.4, -12.8) that is 180, and the default turn makes it
    // 145.
    Vector3 d = eye - at;
    return std::atan2(d.x, d.z) * kRad2Deg + turn;
}

void CreaturesView(Scene& scene) {
    const Vector3 eye(0, 8.4f, -12.8f), target(0, 0.6f, 4.2f);
    Backdrop(scene, eye, target, 46);
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        // Counts on the kinds being numbered from 0 without gaps.
        auto type = static_cast<Type>(i);
        // Rows of seven, the middle one shifted sideways by a quarter of the spacing so its
        // dragons are less hidden by those in front. Kind 9 is row 1, column 2, and stands at x =
        // -3.2 + 0.8 = -2.4, z = 4.2.
        int row = i / 7, column = i % 7;
        Vector3 at(static_cast<float>(column - 3) * 3.2f + (row == 1 ? 0.8f : 0.0f), 0, static_cast<float>(row) * 4.2f);
        Place(BuildDragon(scene, type), at, ThreeQuarters(at, eye));
        Label(scene, ShortName(type), at + Vector3(0, 0.25f, -1.7f), 0.45f);  // on the grass in front
    }
    const Vector3 pony(-2.8f, 0, -3.4f), egg(2.8f, 0, -3.4f);
    Place(BuildPony(scene), pony, ThreeQuarters(pony, eye, -60));
    Label(scene, "Pony", pony + Vector3(0, 2.0f, 0), 0.5f);
    Place(BuildEgg(scene), egg, 20);
    Label(scene, "Egg", egg + Vector3(0, 1.7f, 0), 0.5f);
    Label(scene, "飞龙图鉴  21 dragons, a pony and an egg", {0, 5.2f, 10.5f}, 0.8f, {1, 1, 1, 1});
}

// One posed dragon: `set` fills in the animator parameters, then `state` is played by name. `lift`
// raises the model off the ground for the airborne poses and is 0 when left out.
struct StateShot {
    const char* label;
    const char* state;
    float freezeAt;  // normalised time to hold, or < 0 to let it run
    std::function<void(anim::Animator&)> set;
    float lift = 0;
};

void StatesView(Scene& scene) {
    const Vector3 eye(0, 9.5f, -11.5f);
    Backdrop(scene, eye, {0, 0.6f, 4.6f}, 50);
    const Type kind = Type::RedDragon;
    using A = anim::Animator;
    const std::vector<StateShot> shots = {
        {"Idle", "Idle", -1, [](A&) {}},
        {"Walk", "Locomotion", -1, [](A& a) { a.SetFloat("Vertical", 8); }},
        {"Swim", "Swim", -1, [](A& a) { a.SetBool("Swim", true); }},
        {"Jump", "Jump", 0.3f, [](A& a) { a.SetBool("Grounded", false); }, 0.3f},
        {"Fall", "Fall", -1, [](A& a) { a.SetBool("Fall", true), a.SetBool("Grounded", false); }, 0.6f},
        {"Fly", "Flight", -1, [](A& a) { a.SetBool("Fly", true); }, 0.9f},
        {"Glide", "Flight", -1, [](A& a) { a.SetBool("Fly", true), a.SetFloat("DragoFloat", 1); }, 0.9f},
        {"Death", "Death", 1, [](A&) {}},
        {"LookAround", "LookAround", 0.33f, [](A&) {}},
        {"Sit", "Sit", 0.5f, [](A&) {}},
        {"Roar", "Roar", 0.5f, [](A&) {}},
        {"Scratch", "Scratch", 0.45f, [](A&) {}},
        {"StretchWings", "StretchWings", 0.46f, [](A&) {}},
        {"Sleep", "Sleep", -1, [](A&) {}},
        {"Hatch -2", "HatchStretch", -1, [](A&) {}},
        {"Hatch -3", "HatchHop", -1, [](A&) {}},
    };
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const StateShot& s = shots[i];
        // Rows of six: shot 7 is row 1, column 1, at x = 3.6 - 9 = -5.4, z = 4.6.
        int row = static_cast<int>(i) / 6, column = static_cast<int>(i) % 6;
        Vector3 at(static_cast<float>(column) * 3.6f - 9.0f, s.lift, static_cast<float>(row) * 4.6f);
        GameObject* model = Place(BuildDragon(scene, kind), at, ThreeQuarters(at, eye, -55));
        anim::Animator* a = ModelAnimator(*model);
        // The parameters go in before Play, so the animator's first step in the state already sees
        // the values that belong to it.
        s.set(*a);
        a->Play(s.state, s.freezeAt < 0 ? 0 : s.freezeAt);
        // Zero speed holds the pose that Play has just chosen. The test includes 0, so a freezeAt
        // of 0 holds the start of the state, while a negative one starts there and runs on.
        if (s.freezeAt >= 0)
            a->speed = 0;
        // Takes x and z from the model but a fixed height, so the captions of lifted models stay
        // down on the grass.
        Label(scene, s.label, Vector3(at.x, 0.25f, at.z - 1.8f), 0.45f);
        // Made a std::string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(s.state) == "Swim")
            AddMesh(scene, "Water", Quad(1.8f, 1.8f, false, Vector4(0.25f, 0.55f, 0.9f, 0.6f), 1), "Transparent", "",
                    at + Vector3(0, 0.32f, 0));
    }
    // the pony, walking and flying
    const Vector3 walkAt(5.4f, 0, 9.2f), flyAt(9.0f, 0.8f, 9.2f);
    Place(BuildPony(scene), walkAt, ThreeQuarters(walkAt, eye, -70));
    Label(scene, "Pony walk", walkAt + Vector3(0, 0.25f, -1.8f), 0.45f);
    GameObject* flying = Place(BuildPony(scene), flyAt, ThreeQuarters(flyAt, eye, -70));
    // The pony's animator is driven by "Flying", where the dragons' uses "Fly".
    ModelAnimator(*flying)->SetBool("Flying", true);
    Label(scene, "Pony fly", Vector3(flyAt.x, 0.25f, flyAt.z - 1.8f), 0.45f);
}

void EggView(Scene& scene) {
    Backdrop(scene, {0, 5.2f, -8.2f}, {0, 0.4f, 0.6f}, 46);
    const float xs[3] = {-3.4f, 0, 3.4f};
    const float back = 2.6f, front = -1.6f;
    Place(BuildEgg(scene), {xs[0], 0, back}, 20);
    Label(scene, "State 2", {xs[0], 0.2f, back - 1.3f}, 0.4f);
    GameObject* opening = Place(BuildEgg(scene), {xs[1], 0, back}, 20);
    // This egg is stopped at 0.35 of its opening; the one to its right gets the same State but
    // keeps running.
    ModelAnimator(*opening)->SetInteger("State", 1);
    ModelAnimator(*opening)->Play("Opening", 0.35f);
    ModelAnimator(*opening)->speed = 0;
    Label(scene, "Opening", {xs[1], 0.2f, back - 1.3f}, 0.4f);
    GameObject* opened = Place(BuildEgg(scene), {xs[2], 0, back}, 20);
    ModelAnimator(*opened)->SetInteger("State", 1);
    Label(scene, "State 1", {xs[2], 0.2f, back - 1.3f}, 0.4f);
    // the three hatchlings, each in an opened egg, as the egg screen shows them
    const Type kinds[3] = {Type::PinkDragon, Type::LimeDragon, Type::BlueOrangeDragon};
    // Counts from 1 because -k is the DragoInt value itself, while the arrays are read at k - 1:
    // the middle egg holds the LimeDragon with DragoInt -2.
    for (int k = 1; k <= 3; ++k) {
        Vector3 at(xs[k - 1], 0, front);
        GameObject* egg = Place(BuildEgg(scene), at, -40);  // the lid falls off behind, to the right
        ModelAnimator(*egg)->SetInteger("State", 1);
        // Small enough to sit in the shell, raised a little and moved towards the camera; a yaw of
        // 165 is 15 degrees off facing straight at it.
        GameObject* hatchling = Place(BuildDragon(scene, kinds[k - 1]), at + Vector3(0, 0.15f, -0.15f), 165, 0.72f);
        ModelAnimator(*hatchling)->SetInteger("DragoInt", -k);
        Label(scene, "DragoInt -" + std::to_string(k), at + Vector3(0, 0.2f, -1.3f), 0.4f);
    }
    Label(scene, "点击孵化!", {0, 2.9f, back + 1}, 0.6f, {1, 1, 1, 1});
}

void EffectsView(Scene& scene) {
    Backdrop(scene, {0, 4.2f, -9.5f}, {0, 1.0f, 1.5f}, 52);
    // fire breath, with the jaw open
    GameObject* fire = Place(BuildDragon(scene, Type::OrangeDragon), {-4.6f, 0, 0.8f}, 75);
    AddFireBreath(*fire).Play();
    Label(scene, "Fire", {-4.2f, 2.4f, 0.5f});
    // hearts over a happy pony and a happy dragon
    GameObject* pony = Place(BuildPony(scene), {0, 0, 0}, 170);
    // Hearts are played over and over by Replay, whereas the fire and the wing trails are started
    // once.
    pony->AddComponent<Replay>()->effect = AddHearts(*pony);
    Label(scene, "Hearts", {0, 2.6f, 0});
    GameObject* happy = Place(BuildDragon(scene, Type::LightPinkDragon), {4.2f, 0, 0.5f}, 215);
    happy->AddComponent<Replay>()->effect = AddHearts(*happy);
    // a dragon flying round above them, trailing from its wing tips
    GameObject* flyer = BuildDragon(scene, Type::AquaDragon);
    ModelAnimator(*flyer)->SetBool("Fly", true);
    // No Place call is needed, since Circler sets position and rotation on every Update. The
    // starting angle of 3.6 radians puts the dragon near (-2.9, 3.5, 2.1).
    auto* circle = flyer->AddComponent<Circler>();
    circle->centre = Vector3(0, 3.4f, 3.5f);
    circle->radius = 3.2f;
    circle->angle = 3.6f;
    AddWingTrails(*flyer).Play();
    Label(scene, "Wing trails", {0, 5.6f, 3.5f});
}

void IconsView(Scene& scene, Renderer& renderer) {
    Backdrop(scene, {0, 3.3f, -9.0f}, {0, 3.3f, 0}, 50);
    RegisterCreatureIcons();
    // Takes full sizes and halves them for Quad. The pictures lie at z = 0, between the board at
    // 0.05 and the captions at -0.05, so that no two surfaces share a depth and flicker.
    auto wallPicture = [&](const std::string& texture, const Vector3& at, float w, float h) {
        AddMesh(scene, "Picture", Quad(w * 0.5f, h * 0.5f, true, Vector4(1), 1), "Unlit", texture, at);
    };
    // a pale board behind the pictures
    AddMesh(scene, "Board", Quad(7.6f, 3.7f, true, Vector4(0.96f, 0.95f, 0.9f, 1), 1), "Default", "",
            {0, 3.35f, 0.05f});
    for (int i = 0; i < kHappinessFaces; ++i)
        wallPicture("Face" + std::to_string(i), {static_cast<float>(i) * 1.1f - 5.5f, 6.0f, 0}, 0.95f, 0.95f);
    const char* icons[] = {"RideIcon", "ChatIcon", "LoveIcon", "VideoBadge"};
    for (int i = 0; i < 4; ++i)
        wallPicture(icons[i], {static_cast<float>(i) * 1.1f + 0.6f, 6.0f, 0}, 0.95f, 0.95f);
    wallPicture("NewTag", {5.9f, 6.0f, 0}, 1.2f, 0.6f);
    Label(scene, "happiness 0 .. 4", {-3.3f, 5.25f, -0.05f}, 0.22f);
    Label(scene, "ride  chat  love  video  new", {3.2f, 5.25f, -0.05f}, 0.22f);

    // the menu pictures, drawn like the dragon menu draws them
    GameObject* camObject = scene.CreateObject("Menu Camera");
    auto* menuCamera = camObject->AddComponent<Camera>();
    SetUpMenuCamera(*menuCamera);
    // Switched off so the scene's normal frames are not drawn through it; DrawMenuPicture is
    // handed the camera directly.
    camObject->SetActive(false);
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        GameObject* copy = BuildDragon(scene, static_cast<Type>(i));
        std::shared_ptr<RenderTexture> picture = DrawMenuPicture(*menuCamera, *copy);
        // Removed at once, because no frame runs inside this loop and the copies would otherwise
        // pile up in the scene. It comes before the null test so that a failed picture leaves no
        // dragon behind.
        scene.DestroyImmediate(copy);
        if (!picture)
            continue;
        std::string name = "MenuPicture" + std::to_string(i);
        TextureLibrary::Register(name, picture);
        // The place follows from the kind's number, so a picture that failed leaves a gap and the
        // others do not move up. Kind 9 goes to x = 3.1 - 4.65 = -1.55, y = 4.2 - 1.55 = 2.65.
        int row = i / 7, column = i % 7;
        wallPicture(name, {static_cast<float>(column) * 1.55f - 4.65f, 4.2f - static_cast<float>(row) * 1.55f, 0},
                    1.45f, 1.45f);
    }
    (void)renderer;
}

bool SaveFrame(Renderer& renderer, const std::string& path) {
    Image image;
    // Must run after a frame is drawn and before the buffers are swapped, as the back buffer's
    // content is undefined after a swap. If reading the pixels fails, no file is written.
    if (!renderer.ReadPixels(image) || !WritePng(path, image)) {
        Log::Error("could not write the screenshot to " + path);
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

}  // namespace

// Returns 0 on a normal end, 1 if the screenshot could not be saved and 2 if no window could be
// opened.
int RunGallery(const Options& options) {
    // Either a frame count or a screenshot file makes the run scripted. With a file alone it draws
    // 60 frames; a count of 0 is valid and is handled after the loop.
    const bool scripted = options.frames >= 0 || !options.screenshotFile.empty();
    const std::int64_t frames = options.frames >= 0 ? options.frames : 60;
    // Declared before the engine so that they are destroyed after it: the scene goes first, then
    // the renderer, and the window last.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (!OpenWindow(options, !scripted, window, renderer)) return 2;
    window->SetTitle("Emberwild gallery: " + options.gallery);
    RegisterCreatureTextures();

    Engine engine;
    Scene& scene = engine.scene();
    // Set before the views are built, and again every frame because the window's size can change.
    engine.services().Get<ViewSize>() = ViewSize{window->width(), window->height()};
    if (options.gallery == "states") {
        StatesView(scene);
    } else if (options.gallery == "egg") {
        EggView(scene);
    } else if (options.gallery == "effects") {
        EffectsView(scene);
    } else if (options.gallery == "icons") {
        IconsView(scene, *renderer);
    } else {
        // A gallery name that matches none of the others also ends up here.
        CreaturesView(scene);
    }
    engine.SetRenderHook([&] { renderer->Render(scene, window->width(), window->height()); });

    std::vector<WindowEvent> events;
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    for (std::int64_t frame = 0; !engine.quitRequested(); ++frame) {
        if (scripted && frame >= frames)
            break;
        events.clear();
        window->PollEvents(events);
        bool quit = false;
        // The flag is needed because a break in here would leave only the event loop, not the
        // frame loop.
        for (const WindowEvent& e : events)
            if (e.type == WindowEventType::Quit || (e.type == WindowEventType::KeyDown && e.key == "escape"))
                quit = true;
        if (quit)
            break;
        auto now = std::chrono::steady_clock::now();
        // The fixed step makes a scripted run's animation independent of how fast the machine
        // draws.
        float dt = scripted ? options.dt : std::chrono::duration<float>(now - last).count();
        last = now;
        engine.services().Get<ViewSize>() = ViewSize{window->width(), window->height()};
        engine.Frame(dt);
        // Frames count from 0, so with 60 of them this holds at frame 59, after it is drawn and
        // before the swap. A run that is quit earlier saves nothing and still returns 0.
        if (scripted && frame + 1 >= frames && !options.screenshotFile.empty() &&
            !SaveFrame(*renderer, options.screenshotFile))
            exitCode = 1;
        window->SwapBuffers();
    }
    // With a count of 0 the loop has drawn nothing, so the scene is rendered once here, as built
    // and without any time step.
    if (scripted && frames == 0 && !options.screenshotFile.empty()) {
        renderer->Render(scene, window->width(), window->height());
        if (!SaveFrame(*renderer, options.screenshotFile))
            exitCode = 1;
    }
    return exitCode;
}

}  // namespace ew::app
