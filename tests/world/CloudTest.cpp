/*
 * Covers the controller that keeps clouds around the player and, separately, the voxel cloud that
 * meshes its own blocks. The controller tests run one frame of zero length first, which lets it
 * start without any drift, and then mostly call Step by hand so that each replacement can be seen
 * alone. Tags set by the templates tell ordinary clouds from rain clouds.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Mesh.h"
#include "world/BasicBlocks.h"
#include "world/Cloud.h"
#include "world/CloudController.h"
#include "world/World.h"

namespace ew {
namespace {

class Sky : public testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives the same random places and rolls on each run.
        Random::InitState(5);
        auto& s = engine.scene();
        s.RegisterTemplate("Clouds/Cloud", [](Scene& sc) {
            GameObject* go = sc.CreateObject("Cloud");
            go->tag = "ordinary";
            return go;
        });
        s.RegisterTemplate("Clouds/Rain", [](Scene& sc) {
            GameObject* go = sc.CreateObject("Rain Cloud");
            go->tag = "rain";
            return go;
        });
        player = s.CreateObject("Player");
        controller = s.CreateObject("Sky")->AddComponent<CloudController>();
        controller->cloudTemplates = {s.LoadTemplate("Clouds/Cloud")};
        controller->rainCloudTemplates = {s.LoadTemplate("Clouds/Rain")};
        controller->playerTran = &player->transform();
    }
    // Puts a cloud straight into the controller's list, so the next Step treats it as one of its
    // own.
    GameObject* AddCloudAt(Vector3 p) {
        GameObject* go = engine.scene().CreateObject("Cloud");
        go->tag = "ordinary";
        go->transform().SetPosition(p);
        controller->Clouds.push_back(go->handle());
        return go;
    }
    Engine engine;
    GameObject* player = nullptr;
    CloudController* controller = nullptr;
};

TEST_F(Sky, StartPlacesTwentyCloudsAroundThePlayer) {
    // Moved before the first frame, because the clouds are placed around wherever the player
    // stands then. At x 100 they must lie between -40 and 239.
    player->transform().SetPosition({100, 20, -50});
    engine.Frame(0.0f);
    ASSERT_EQ(controller->Clouds.size(), 20u);
    for (auto& h : controller->Clouds) {
        Vector3 p = h->transform().position();
        EXPECT_GE(p.x, 100 - 140);
        EXPECT_LE(p.x, 100 + 139);
        EXPECT_GE(p.y, 30);
        EXPECT_LE(p.y, 59);
    }
}

TEST_F(Sky, ACloudBeyond150IsReplacedOnePerFrame) {
    // Set before the first frame, or the start would fill the sky and the counts below would not
    // hold.
    controller->minClouds = 0;
    engine.Frame(0.0f);
    // Height does not count in the distance: with it, this cloud would be about 155 away and would
    // be replaced.
    AddCloudAt({150, 40, 0});  // exactly 150 away: stays
    GameObject* far1 = AddCloudAt({0, 45, 151});
    GameObject* far2 = AddCloudAt({-152, 50, 0});
    // Handles turn empty once their object is destroyed, where the raw pointers would dangle.
    Handle<GameObject> h1 = far1->handle(), h2 = far2->handle();
    controller->Step(0.0f);
    // Destruction is put off until this call, so the handle is tested after it.
    engine.scene().ApplyPendingDestroys(0);
    EXPECT_FALSE(h1);
    EXPECT_TRUE(h2);
    // Still three, because a new cloud took the place of the removed one. The second far cloud
    // waits for the next Step.
    EXPECT_EQ(controller->Clouds.size(), 3u);
    controller->Step(0.0f);
    engine.scene().ApplyPendingDestroys(0);
    EXPECT_FALSE(h2);
    EXPECT_EQ(controller->Clouds.size(), 3u);
}

TEST_F(Sky, AStormBringsTenRainCloudsThenOrdinaryOnes) {
    controller->minClouds = 0;
    controller->rainChance = 100;  // the storm roll always succeeds
    engine.Frame(0.0f);
    std::vector<std::string> kinds;
    for (int i = 0; i < 12; ++i) {
        // Far beyond 150, so each Step has one cloud to replace, and the replacement is the last
        // in the list.
        AddCloudAt({0, 40, 1000});
        controller->Step(0.0f);
        kinds.push_back(controller->Clouds.back()->tag);
        controller->rainChance = i == 0 ? -1.0f : controller->rainChance;  // only the first roll starts a storm
    }
    EXPECT_EQ(kinds[0], "ordinary");  // no storm yet: an ordinary cloud, then the roll starts one
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(kinds[static_cast<std::size_t>(i)], "rain") << i;
    EXPECT_EQ(kinds[11], "ordinary");
}

TEST_F(Sky, CloudsDriftAlongTheirOwnXAxis) {
    controller->minClouds = 0;
    engine.Frame(0.0f);
    GameObject* c = AddCloudAt({0, 40, 0});
    c->transform().SetRotation(math::Euler(0, 90, 0));  // its x axis points south
    // Two seconds move the cloud 2 units, so the speed is 1 unit per second.
    controller->Step(2.0f);
    Vector3 p = c->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
}

class Solid : public Block {};

TEST(VoxelCloud, MeshesItsBlocksWithoutAColliderAndForwardsOutsideWrites) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("Cloud");
    auto* cloud = go->AddComponent<MoxVoxel::Cloud>();
    cloud->SetBlock(0, 0, 0, NewBlock<Solid>(), false);
    cloud->SetBlock(1, 0, 0, NewBlock<Solid>(), false);
    // Had this block been stored, the mesh below would have 24 vertices more than the expected 40.
    cloud->SetBlock(9, 0, 0, NewBlock<Solid>(), false);  // outside and no world: dropped
    // Writing blocks builds nothing by itself; the mesh comes with the next frame.
    EXPECT_FALSE(cloud->rendered);
    engine.Frame(0.016f);
    EXPECT_TRUE(cloud->rendered);
    auto* filter = go->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // two blocks side by side: 10 faces; clouds have no bottom-layer rule
    EXPECT_EQ(filter->mesh->vertices.size(), 40u);
    EXPECT_EQ(go->GetComponent<MeshCollider>(), nullptr);
    auto kept = cloud->GetBlock(0, 0, 0);
    cloud->SetBlock(0, 0, 0, NewBlock<Solid>(), true);  // occupied: kept
    EXPECT_EQ(cloud->GetBlock(0, 0, 0), kept);
}

}  // namespace
}  // namespace ew
