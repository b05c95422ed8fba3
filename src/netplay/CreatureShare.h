// The creatures of playing together. The server's creature manager simulates and saves every
// creature; each player sees the ones near them. On the server, CreaturesNear lists the creatures
// near a place as CreaturesNearMsg carries them (with the switches and speeds of their model). On
// a client, CreatureMirror keeps one display copy per creature of the last list: the kind's
// template with its controller and colliders off, so it neither thinks, falls nor is targeted,
// moved smoothly from where it was to where the server says it is, named as the server names it,
// and posed by the server's model switches. A copy that is not in a list goes.
//
// A list that does not add up (a kind the game does not have, one id twice, a place outside the
// world) refuses the whole list: the caller drops the server.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "netplay/Protocol.h"

namespace ew {
class CreatureManager;
class Engine;
class GameObject;
namespace anim {
class Animator;
}
}  // namespace ew

namespace ew::netplay {

// The model's switches as CreatureView::flags carries them, one bit each, in this order.
inline constexpr const char* kCreatureSwitches[] = {"Stand", "Swim", "Grounded", "Fly",
                                                    "Jump",  "Fall", "Shift",    "Flying"};

// The model's switches and speeds as they are now (switches its model lacks read as off).
void ReadPose(const anim::Animator& animator, CreatureView& into);
// Sets the switches and speeds the model has.
void ApplyPose(anim::Animator& animator, const CreatureView& pose);

// The creatures of `manager` within `radius` (on the ground plane) of `centre`, the nearest
// first, at most CreaturesNearMsg::kMaxCreatures. Ids are the places in the manager's list + 1,
// which holds every creature for as long as the scene lives.
CreaturesNearMsg CreaturesNear(CreatureManager& manager, const Vector3& centre, float radius);

// On a display copy: glides from where it was to the last place the server sent over one
// update's time, turning the same way.
class CreatureCopy : public Component {
public:
    std::uint32_t id = 0;
    std::int32_t kind = 0;
    float interval = 0.1f;  // the time between two lists

    void MoveTo(const Vector3& position, float yaw);
    const Vector3& target() const { return to_; }
    void Update() override;

private:
    Vector3 from_{0, 0, 0};
    Vector3 to_{0, 0, 0};
    Quaternion turnFrom_{1, 0, 0, 0};
    Quaternion turnTo_{1, 0, 0, 0};
    float t_ = 1;
};

// What a client shows of a creature (for the state dump and tests).
struct CreatureSeen {
    std::uint32_t id = 0;
    std::int32_t kind = 0;
    std::string name;
    Vector3 position{0, 0, 0};
};

class CreatureMirror {
public:
    explicit CreatureMirror(Engine& engine) : engine_(engine) {}
    ~CreatureMirror() { Clear(); }
    CreatureMirror(const CreatureMirror&) = delete;
    CreatureMirror& operator=(const CreatureMirror&) = delete;

    float interval = 0.1f;

    // Makes the shown copies those of the list; false, with the reason, for a list that does not
    // add up (nothing of it is applied then).
    bool Apply(const CreaturesNearMsg& m, std::string& why);
    // Removes every copy (the server has gone).
    void Clear();
    std::vector<CreatureSeen> seen() const;

private:
    GameObject* MakeCopy(CreatureManager& manager, const CreatureView& c);

    Engine& engine_;
    std::map<std::uint32_t, Handle<GameObject>> copies_;
};

}  // namespace ew::netplay
