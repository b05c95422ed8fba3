#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace ew::anim {
namespace {

float Ease(Interpolation mode, float t) {
    switch (mode) {
        case Interpolation::Smooth:
            return t * t * (3 - 2 * t);
        case Interpolation::Linear:
            return t;
        case Interpolation::Step:
            return 0;
    }
    return t;
}

// Normalised linear blend of two rotations the shorter way round: keys of one part lie close
// enough together for it to pass for a slerp, at a fraction of the cost.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
    if (glm::dot(a, b) < 0)
        b = -b;
    return glm::normalize(
        Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

// The two keys around t and the eased fraction between them. In a looping clip (`wrap` is its
// length) the time before the first key and after the last runs from the last key round to the
// first, so keys need not sit at both ends for a cycle to join smoothly.
template <class T>
bool Locate(const std::vector<Key<T>>& keys, float t, Interpolation mode, float wrap, std::size_t& i, std::size_t& j,
            float& f) {
    if (keys.empty())
        return false;
    i = j = 0;
    f = 0;
    if (keys.size() == 1)
        return true;
    const float first = keys.front().time, last = keys.back().time;
    if (t < first || t > last) {
        if (wrap <= 0) {
            i = j = t < first ? 0 : keys.size() - 1;
            return true;
        }
        i = keys.size() - 1;
        j = 0;
        float span = first + wrap - last;
        float into = t < first ? t + wrap - last : t - last;
        f = span > 0 ? Ease(mode, std::clamp(into / span, 0.0f, 1.0f)) : 0;
        return true;
    }
    while (i + 2 < keys.size() && keys[i + 1].time <= t)
        ++i;
    j = i + 1;
    float span = keys[j].time - keys[i].time;
    f = span > 0 ? Ease(mode, std::clamp((t - keys[i].time) / span, 0.0f, 1.0f)) : 0;
    return true;
}

Vector3 SampleVec(const std::vector<Key<Vector3>>& keys, float t, Interpolation mode, float wrap, const Vector3& rest) {
    std::size_t i, j;
    float f;
    if (!Locate(keys, t, mode, wrap, i, j, f))
        return rest;
    return keys[i].value + (keys[j].value - keys[i].value) * f;
}

Quaternion SampleQuat(const std::vector<Key<Quaternion>>& keys, float t, Interpolation mode, float wrap) {
    std::size_t i, j;
    float f;
    if (!Locate(keys, t, mode, wrap, i, j, f))
        return Quaternion(1, 0, 0, 0);
    if (f <= 0)
        return keys[i].value;
    return Nlerp(keys[i].value, keys[j].value, f);
}

// A sine over the clip, keyed at its turning points (where the ease between keys matches a sine
// closely) and at both ends, so that a looping clip joins without a kink.
template <class Put>
void SineKeys(float length, bool loop, float phase, int cycles, Put&& put) {
    cycles = std::max(cycles, 1);
    // turning points: u × cycles + phase = 0.25 + k / 2, value +1 for even k
    struct Extreme {
        float u;
        float value;
    };
    std::vector<Extreme> ex;
    for (int k = -2; k <= 2 * cycles + 2; ++k) {
        float u = (0.25f + 0.5f * static_cast<float>(k) - phase) / static_cast<float>(cycles);
        ex.push_back({u, (k % 2 == 0) ? 1.0f : -1.0f});
    }
    auto valueAt = [&](float u) {
        for (std::size_t i = 0; i + 1 < ex.size(); ++i) {
            if (u >= ex[i].u && u <= ex[i + 1].u) {
                float f = (u - ex[i].u) / (ex[i + 1].u - ex[i].u);
                f = f * f * (3 - 2 * f);
                return ex[i].value + (ex[i + 1].value - ex[i].value) * f;
            }
        }
        return 0.0f;
    };
    // a looping clip wraps from the last turning point to the first; one that plays once needs its ends
    if (!loop)
        put(0.0f, valueAt(0));
    for (const Extreme& e : ex)
        if (e.u >= 0 && e.u < 1)
            put(e.u * length, e.value);
    if (!loop)
        put(length, valueAt(1));
}

}  // namespace

PartPose Blend(const PartPose& a, const PartPose& b, float t) {
    PartPose out;
    out.position = a.position + (b.position - a.position) * t;
    out.scale = a.scale + (b.scale - a.scale) * t;
    out.rotation = Nlerp(a.rotation, b.rotation, t);
    return out;
}

PartTrack& AnimationClip::Track(const std::string& part) {
    for (PartTrack& t : tracks)
        if (t.part == part)
            return t;
    tracks.push_back(PartTrack{part, {}, {}, {}});
    return tracks.back();
}

const PartTrack* AnimationClip::FindTrack(const std::string& part) const {
    for (const PartTrack& t : tracks)
        if (t.part == part)
            return &t;
    return nullptr;
}

AnimationClip& AnimationClip::Move(const std::string& part, float time, const Vector3& offset) {
    Track(part).position.push_back({time, offset});
    return *this;
}

AnimationClip& AnimationClip::Turn(const std::string& part, float time, const Vector3& eulerDegrees) {
    Track(part).rotation.push_back({time, math::Euler(eulerDegrees)});
    return *this;
}

AnimationClip& AnimationClip::Size(const std::string& part, float time, const Vector3& factor) {
    Track(part).scale.push_back({time, factor});
    return *this;
}

AnimationClip& AnimationClip::Swing(const std::string& part, const Vector3& axis, float amplitude, float phase,
                                    float centre, int cycles) {
    PartTrack& track = Track(part);
    Vector3 unit = glm::normalize(axis);
    SineKeys(length, loop, phase, cycles, [&](float t, float v) {
        track.rotation.push_back({t, math::AngleAxis(centre + amplitude * v, unit)});
    });
    return *this;
}

AnimationClip& AnimationClip::Bob(const std::string& part, const Vector3& direction, float phase, int cycles,
                                  const Vector3& centre) {
    PartTrack& track = Track(part);
    SineKeys(length, loop, phase, cycles, [&](float t, float v) {
        track.position.push_back({t, centre + direction * v});
    });
    return *this;
}

float AnimationClip::ClipTime(float normalizedTime) const {
    float len = std::max(length, 1e-3f);
    if (loop) {
        float f = normalizedTime - std::floor(normalizedTime);
        return f * len;
    }
    return std::clamp(normalizedTime, 0.0f, 1.0f) * len;
}

PartPose AnimationClip::Sample(const PartTrack& track, float t) const {
    PartPose p;
    const float wrap = loop ? std::max(length, 1e-3f) : 0.0f;
    p.position = SampleVec(track.position, t, interpolation, wrap, Vector3(0));
    p.rotation = SampleQuat(track.rotation, t, interpolation, wrap);
    p.scale = SampleVec(track.scale, t, interpolation, wrap, Vector3(1));
    return p;
}

}  // namespace ew::anim
