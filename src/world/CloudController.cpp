/*
 * Keeps a population of drifting clouds around the player. Start scatters the first ones, and Step
 * then moves them and swaps one that has strayed too far for a new one ahead of the player. Clouds
 * holds handles, so an object destroyed elsewhere is dropped at the next Step. rainCloudCount
 * decides which templates a replacement comes from.
 */
#include "world/CloudController.h"

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

// The roll is used directly as an index, which relies on Range leaving out its upper bound.
const Template* Pick(const std::vector<const Template*>& templates) {
    if (templates.empty()) return nullptr;
    return templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))];
}

}  // namespace

void CloudController::Start() {
    if (!playerTran) return;
    Vector3 p = playerTran->position();
    for (int i = 0; i < minClouds; ++i) {
        const Template* t = Pick(cloudTemplates);
        if (!t) return;
        int a = Random::Range(-140, 140);
        int b = Random::Range(30, 60);
        int c = Random::Range(-140, 140);
        GameObject* cloud = scene().Instantiate(t, Vector3(p.x + a, b, p.z + c), math::Identity());
        if (cloud) Clouds.push_back(cloud->handle());
    }
}

void CloudController::Update() { Step(Time::deltaTime()); }

GameObject* CloudController::Spawn(const std::vector<const Template*>& templates) {
    const Template* t = Pick(templates);
    if (!t || !playerTran) return nullptr;
    int f = Random::Range(80, 120);
    int r = Random::Range(-100, 100);
    int h = Random::Range(30, 60);
    Vector3 p = playerTran->position();
    Vector3 pos = playerTran->forward() * static_cast<float>(f) + playerTran->right() * static_cast<float>(r) +
                  Vector3(p.x, static_cast<float>(h), p.z);
    GameObject* cloud = scene().Instantiate(t, pos, math::Identity());
    if (cloud) Clouds.push_back(cloud->handle());
    return cloud;
}

void CloudController::Step(float dt) {
    if (!playerTran) return;
    // Dead handles must go first, since the loop dereferences each one without a check.
    std::erase_if(Clouds, [](const Handle<GameObject>& h) { return !h; });
    Vector3 player = playerTran->position();
    for (std::size_t i = 0; i < Clouds.size(); ++i) {
        GameObject* cloud = Clouds[i].Get();
        Transform& t = cloud->transform();
        t.SetPosition(t.position() + t.right() * dt);  // one unit a second along the cloud's own x
        Vector3 pos = t.position();
        // The player's point is taken at the cloud's height, so only ground distance counts.
        float distance = glm::length(Vector3(player.x, pos.y, player.z) - pos);
        if (distance <= replaceDistance) continue;
        Clouds.erase(Clouds.begin() + static_cast<long>(i));
        scene().Destroy(cloud);
        // A count below rainCloudsInStorm means a storm is running. The defaults are both 10, so
        // play begins dry, and a reset to 0 makes the next ten replacements rain clouds.
        if (rainCloudCount < rainCloudsInStorm) {
            ++rainCloudCount;
            Spawn(rainCloudTemplates);
        } else {
            Spawn(cloudTemplates);
            int roll = Random::Range(0, 100);
            // With a rainChance of 5, rolls 0 to 5 start a storm.
            if (rainChance >= static_cast<float>(roll)) rainCloudCount = 0;
        }
        break;  // at most one replacement a frame
    }
}

}  // namespace ew
