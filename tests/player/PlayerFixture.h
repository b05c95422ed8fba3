// Test fixture: an engine with a physics world, a world of bare chunks whose blocks the test
// sets in code, the player rig as the game builds it, a message box and a scripted host.
// Frames run at the fixed step (0.02 s), so every frame is one physics step.
#pragma once

#include <memory>

#include "blocks/CubeBlocks.h"
#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "player/HighlightBlock.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerEnvironment.h"
#include "player/PlayerRig.h"
#include "player/RideableCreature.h"
#include "rewards/ADManager.h"
#include "rewards/HostVideos.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "world/BlockAlloc.h"
#include "world/Chunk.h"
#include "world/WaterLevel.h"
#include "world/World.h"

namespace ew::test {

constexpr float kStep = 0.02f;

// Runs the player's two steps the way the game manager does.
class PlayerDriver : public Component {
public:
    PlayerController* player = nullptr;
    void Update() override { player->OnUpdate(Time::deltaTime()); }
    void FixedUpdate() override { player->OnFixedUpdate(Time::fixedDeltaTime()); }
};

struct PlayerFixture {
    std::shared_ptr<ScriptedHost> host = rewards::MakeScriptedHost();
    Engine engine;
    PhysicsWorld physics{engine};
    World* world = nullptr;
    PlayerRig rig;
    MoxMessageBox* box = nullptr;


    PlayerFixture() {
        // the sea level is moved far down so the tests walk on dry land unless they ask for water
        engine.services().Get<SeaLevel>().waterHeight = -10;
        Input::Reset();
        Input::Attach(engine);
        HostBridge::ClearForTests();
        HostBridge::SetHost(host);
        HostBridge::Attach(engine);
        host->rewardedMethods = {"DragonVideo", "FlyVideo"};
        SetCurrentPreferenceStore(std::make_shared<MemoryPreferenceStore>());
        Scene& s = engine.scene();
        s.CreateObject("ADManager")->AddComponent<rewards::ADManager>();
        world = s.CreateObject("World")->AddComponent<World>();
        MakeBox(s);
        rig = BuildPlayerRig(s, world, &physics);
        s.CreateObject("Driver")->AddComponent<PlayerDriver>()->player = rig.player;
    }
    ~PlayerFixture() {
        HostBridge::SetHost(nullptr);
        HostBridge::ClearForTests();
    }

    void MakeBox(Scene& s) {
        GameObject* root = s.CreateObject("MessageBox");
        box = root->AddComponent<MoxMessageBox>();
        box->PanelParent = s.CreateObject("Panel", root);
        box->ScaleParent = s.CreateObject("Frame", box->PanelParent);
        box->TitleLabel = s.CreateObject("Title", box->ScaleParent)->AddComponent<ui::Text>();
        box->MainTextLabel = s.CreateObject("Text", box->ScaleParent)->AddComponent<ui::Text>();
        box->CountdownText = s.CreateObject("Countdown", box->ScaleParent)->AddComponent<ui::Text>();
        box->ButtonYes = s.CreateObject("Yes", box->ScaleParent);
        box->ButtonNo = s.CreateObject("No", box->ScaleParent);
        box->ButtonOk = s.CreateObject("Ok", box->ScaleParent);
        box->ButtonAdvert = s.CreateObject("Advert", box->ScaleParent);
        box->PanelParent->SetActive(false);
    }

    // Sets a cell, loading its chunk first; the chunk rebuilds at the next frame.
    void Set(int x, int y, int z, BlockRef block) {
        WorldPos o = World::ChunkOrigin(x, y, z);
        if (!world->GetChunk(x, y, z))
            world->CreateChunk(o.x, o.y, o.z);
        MoxVoxel::Chunk* c = world->GetChunk(x, y, z);
        int lx = x - o.x, ly = y - o.y, lz = z - o.z;
        c->Cell(lx, ly, lz) = std::move(block);
        c->RaiseHeight(lx, ly, lz);
        c->updateFromUser = true;
    }
    void Stone(int x, int y, int z) { Set(x, y, z, NewBlock<BlockSnow>()); }
    // A floor of stone over [x0, x1] x [z0, z1] at height y.
    void Floor(int x0, int x1, int z0, int z1, int y = 0) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                Stone(x, y, z);
    }
    Block* At(int x, int y, int z) const { return world->PeekBlock(x, y, z); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    MoxFirstPersonController& body() { return *rig.firstPerson; }
    PlayerController& player() { return *rig.player; }
    Vector3 Position() { return rig.body->transform().position(); }
    // Puts the body somewhere after the first frame (the player restores its stored position at start).
    void Place(const Vector3& p) {
        rig.body->transform().SetPosition(p);
        physics.SyncTransforms();
    }
    // Turns the view: yaw of the body, pitch of the camera (positive looks down).
    void Look(float yaw, float pitch) {
        body().mouseLook.m_CharacterTargetRot = math::Euler(0, yaw, 0);
        body().mouseLook.m_CameraTargetRot = math::Euler(pitch, 0, 0);
        rig.body->transform().localRotation = math::Euler(0, yaw, 0);
        rig.camera->transform().localRotation = math::Euler(pitch, 0, 0);
    }
    // Feet on the top of a block at height y - 1 (floor top at y - 0.5).
    static float StandingHeight(float floorTop) { return floorTop + 1.05f; }
};

}  // namespace ew::test
