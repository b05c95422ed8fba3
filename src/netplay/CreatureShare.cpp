// The creatures near each player, listed on the server and shown on the client (see
// CreatureShare.h).
#include "netplay/CreatureShare.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/Creature.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew::netplay {

namespace {

// Places are whole numbers of cells on the way to the chunks: beyond this they name none.
constexpr float kWorldEdge = 1.0e7f;
// A copy this far from its next place jumps there (summoned, or just come into range).
constexpr float kJump = 20;

// Height is left out, so a creature flying high overhead still counts as near: from (0, 0, 0), a
// point at (3, 50, 4) is 5 away.
float GroundDistance(const Vector3& a, const Vector3& b) {
    return glm::distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

// Null when the object has no animator below it; callers test for this and skip the pose.
anim::Animator* ModelOf(GameObject& go) {
    return go.GetComponentInChildren<anim::Animator>(true);
}

}  // namespace

// Packs the switches into bits by their place in kCreatureSwitches: with the first and third on,
// flags is 5. Both ends must use the same order, and the cast to a byte leaves room for eight.
// Models differ in their parameters, so a missing one reads as off or 0.
void ReadPose(const anim::Animator& animator, CreatureView& into) {
    into.flags = 0;
    for (std::size_t i = 0; i < std::size(kCreatureSwitches); ++i)
        if (animator.HasParameter(kCreatureSwitches[i]) && animator.GetBool(kCreatureSwitches[i]))
            into.flags |= static_cast<std::uint8_t>(1u << i);
    into.vertical = animator.HasParameter("Vertical") ? animator.GetFloat("Vertical") : 0;
    into.glide = animator.HasParameter("DragoFloat") ? animator.GetFloat("DragoFloat") : 0;
}

// The reverse of ReadPose: flags 5 turns the first and third switches on and the others off.
// Cleared bits are written too, otherwise a switch would stay on after the server's creature had
// turned it off.
void ApplyPose(anim::Animator& animator, const CreatureView& pose) {
    for (std::size_t i = 0; i < std::size(kCreatureSwitches); ++i)
        if (animator.HasParameter(kCreatureSwitches[i]))
            animator.SetBool(kCreatureSwitches[i], (pose.flags >> i) & 1u);
    if (animator.HasParameter("Vertical"))
        animator.SetFloat("Vertical", pose.vertical);
    if (animator.HasParameter("DragoFloat"))
        animator.SetFloat("DragoFloat", pose.glide);
}

// Gathers the creatures within the radius, sorts them by distance, cuts the list to the message's
// limit and only then copies names and poses, so this work is not spent on creatures that are cut.
CreaturesNearMsg CreaturesNear(CreatureManager& manager, const Vector3& centre, float radius) {
    struct Near {
        float distance;
        std::uint32_t id;
        MoxAIController* controller;
    };
    std::vector<Near> near;
    for (std::size_t i = 0; i < manager.ActiveAIControllers.size(); ++i) {
        MoxAIController* c = manager.ActiveAIControllers[i].Get();
        if (!c || !c->creature || !c->gameObject()->activeInHierarchy())
            continue;
        const Vector3 p = c->transform().position();
        // one fallen out of the world is not shown: the players would rightly refuse the list
        if (!(std::abs(p.x) <= kWorldEdge && std::abs(p.y) <= kWorldEdge && std::abs(p.z) <= kWorldEdge))
            continue;
        // The test above is a negated <= so that a NaN coordinate, which fails every comparison,
        // is skipped as well.
        const float d = GroundDistance(p, centre);
        // The id is the slot in the manager's list plus one, so skipped creatures do not shift the
        // ids of the others. A slot can later hold another creature, which is why Apply compares
        // the kind too.
        if (d <= radius)
            near.push_back({d, static_cast<std::uint32_t>(i + 1), c});
    }
    // Sorted before the cut, so that a crowd loses its farthest creatures and not its nearest.
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    if (near.size() > CreaturesNearMsg::kMaxCreatures)
        near.resize(CreaturesNearMsg::kMaxCreatures);
    CreaturesNearMsg m;
    for (const Near& n : near) {
        CreatureView v;
        v.id = n.id;
        v.kind = static_cast<std::int32_t>(n.controller->creature->Type);
        v.name = n.controller->creature->CreatureName;
        v.position = n.controller->transform().position();
        v.yaw = n.controller->transform().eulerAngles().y;
        if (anim::Animator* model = ModelOf(*n.controller->gameObject()))
            ReadPose(*model, v);
        m.creatures.push_back(std::move(v));
    }
    return m;
}

// Starts a new blend from where the copy stands now, even if the last one had not finished, so a
// place that comes early causes no visible skip. Update does the actual moving.
void CreatureCopy::MoveTo(const Vector3& position, float yaw) {
    const Transform& t = transform();
    const Quaternion facing = math::Euler(Vector3(0, yaw, 0));
    if (glm::distance(t.position(), position) > kJump) {
        // Start and end are the same here, so the next Update puts the copy straight at its new
        // place instead of sliding it across the land.
        from_ = position;
        turnFrom_ = facing;
    } else {
        from_ = t.position();
        turnFrom_ = t.rotation();
    }
    to_ = position;
    turnTo_ = facing;
    t_ = 0;
}

void CreatureCopy::Update() {
    if (t_ >= 1)
        return;
    t_ = std::min(1.0f, t_ + (interval > 0 ? engine().deltaTime() / interval : 1.0f));
    // the end exactly where the server has it, whatever the rounding of the blend
    if (t_ >= 1)
        transform().SetPositionAndRotation(to_, turnTo_);
    else
        transform().SetPositionAndRotation(math::Lerp(from_, to_, t_), math::Slerp(turnFrom_, turnTo_, t_));
}

// Checks the whole list before touching any copy, so a refused list changes nothing here. Then it
// removes copies that no longer match, and last it makes the missing ones and updates them all.
bool CreatureMirror::Apply(const CreaturesNearMsg& m, std::string& why) {
    std::set<std::uint32_t> ids;
    for (const CreatureView& c : m.creatures) {
        // The range is tested before the cast, and the name after it, because a number within the
        // range may still have no name.
        if (c.kind < 0 || c.kind >= Creature::kCreatureTypeCount ||
            !EnumName(static_cast<Creature::CreatureType>(c.kind))) {
            why = "a creature of unknown kind " + std::to_string(c.kind);
            return false;
        }
        // Copies are kept by id, so a repeated id would make two creatures pull one copy back and
        // forth.
        if (!ids.insert(c.id).second) {
            why = "one creature twice in a list";
            return false;
        }
        if (std::abs(c.position.x) > kWorldEdge || std::abs(c.position.y) > kWorldEdge ||
            std::abs(c.position.z) > kWorldEdge) {
            why = "a creature outside the world";
            return false;
        }
    }
    // Also drops entries whose object has been destroyed elsewhere, so that the pass below can
    // make them anew.
    for (auto it = copies_.begin(); it != copies_.end();) {
        GameObject* go = it->second.Get();
        auto* copy = go ? go->GetComponent<CreatureCopy>() : nullptr;
        // gone from the list, or a new creature under an old id
        bool keep = false;
        if (copy && ids.count(it->first))
            for (const CreatureView& c : m.creatures)
                keep = keep || (c.id == it->first && c.kind == copy->kind);
        if (keep) {
            ++it;
            continue;
        }
        if (go)
            engine_.scene().DestroyImmediate(go);
        it = copies_.erase(it);
    }
    // Without a manager no new copies are made, but those already there are still updated.
    CreatureManager* manager = engine_.services().Find<CreatureManager>();
    for (const CreatureView& c : m.creatures) {
        GameObject* go = nullptr;
        if (auto it = copies_.find(c.id); it != copies_.end())
            go = it->second.Get();
        else if (manager && (go = MakeCopy(*manager, c)))
            copies_[c.id] = go->handle();
        if (!go)
            continue;
        // The name is held both by the object and by its creature record, so the two are changed
        // together.
        if (go->name != c.name) {
            go->name = c.name;
            if (auto* controller = go->GetComponent<MoxAIController>(); controller && controller->creature)
                controller->creature->CreatureName = c.name;
        }
        // Not tested for null: MakeCopy adds this component to every object it returns, and the
        // pass above removed any entry without one.
        auto* copy = go->GetComponent<CreatureCopy>();
        copy->interval = interval;
        copy->MoveTo(c.position, c.yaw);
        if (anim::Animator* model = ModelOf(*go))
            ApplyPose(*model, c);
    }
    return true;
}

// Builds the creature through the game's own manager and then switches off what would make it act
// by itself. The result is null if the manager makes nothing, and Apply then tries again with the
// next list.
GameObject* CreatureMirror::MakeCopy(CreatureManager& manager, const CreatureView& c) {
    Creature record(static_cast<Creature::CreatureType>(c.kind));
    record.CreatureName = c.name;
    GameObject* go = manager.CreateCreature(c.position, record);
    if (!go)
        return nullptr;
    // shown only: the server's creature thinks, walks and collides
    for (MoxAIController* controller : go->GetComponentsInChildren<MoxAIController>(true)) {
        controller->SetEnabled(false);
        // Each controller gets a fresh record with just the kind and name; Apply later renames the
        // creature through it.
        controller->creature = std::make_shared<Creature>(record.Type);
        controller->creature->CreatureName = c.name;
    }
    for (Collider* collider : go->GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(false);
    auto* copy = go->AddComponent<CreatureCopy>();
    copy->id = c.id;
    // Kept so that Apply can notice when an id comes back with another kind and replace the copy.
    copy->kind = c.kind;
    return go;
}

// Objects that are already gone are skipped, but their entries are dropped as well.
void CreatureMirror::Clear() {
    for (auto& [id, handle] : copies_)
        if (GameObject* go = handle.Get())
            engine_.scene().DestroyImmediate(go);
    copies_.clear();
}

// Lists only copies whose object still exists, at the place where they are drawn now, which may
// lag behind the last place received while a blend runs.
std::vector<CreatureSeen> CreatureMirror::seen() const {
    std::vector<CreatureSeen> out;
    for (const auto& [id, handle] : copies_) {
        const GameObject* go = handle.Get();
        if (!go)
            continue;
        const auto* copy = go->GetComponent<CreatureCopy>();
        out.push_back({id, copy ? copy->kind : 0, go->name, go->transform().position()});
    }
    return out;
}

}  // namespace ew::netplay
