// Key-framed motion of rigid parts. A clip holds, per named part, keys of an offset from the
// part's rest pose: a translation added to its rest position, a rotation applied after its rest
// rotation and a factor on its rest scale. Offsets rather than absolute values let one clip drive
// every model that shares the part names, whatever their proportions, and make "no key" mean
// "stay at rest", so poses blend without popping parts that a clip does not mention.
//
// Between keys the value eases in and out (smooth), runs straight (linear) or holds (step).
// A looping clip wraps its time; a clip that does not loop holds its last key.
#pragma once

#include <string>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew::anim {

// One part's offset from rest. The identity offset leaves the part at rest.
struct PartPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

// a + (b - a) × t for every channel (rotations by the shorter way round).
PartPose Blend(const PartPose& a, const PartPose& b, float t);

enum class Interpolation { Smooth, Linear, Step };

template <class T>
struct Key {
    float time = 0;
    T value{};
};

struct PartTrack {
    std::string part;
    std::vector<Key<Vector3>> position;
    std::vector<Key<Quaternion>> rotation;
    std::vector<Key<Vector3>> scale;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop) : name(std::move(name)), length(length), loop(loop) {}

    std::string name;
    float length = 1;  // seconds; at least one frame's worth is assumed when 0
    bool loop = true;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<PartTrack> tracks;

    // The track of `part`, made on first use. Keys must be added in time order.
    PartTrack& Track(const std::string& part);
    const PartTrack* FindTrack(const std::string& part) const;

    // Builders: rotation keys are Euler angles in degrees (see math::Euler).
    AnimationClip& Move(const std::string& part, float time, const Vector3& offset);
    AnimationClip& Turn(const std::string& part, float time, const Vector3& eulerDegrees);
    AnimationClip& Size(const std::string& part, float time, const Vector3& factor);
    // A smooth back-and-forth turn about one axis over the whole clip: `amplitude` degrees around
    // `centre`, `phase` in cycles (0..1), `cycles` swings per clip length; written as keys.
    AnimationClip& Swing(const std::string& part, const Vector3& axis, float amplitude, float phase = 0,
                         float centre = 0, int cycles = 1);
    // The same for a translation along `direction` (its length is the amplitude).
    AnimationClip& Bob(const std::string& part, const Vector3& direction, float phase = 0, int cycles = 1,
                       const Vector3& centre = Vector3(0));

    // Clip time in seconds for a normalised time (wrapped when looping, held at the end otherwise).
    float ClipTime(float normalizedTime) const;
    // The offset of a track at clip time t.
    PartPose Sample(const PartTrack& track, float t) const;
};

}  // namespace ew::anim
