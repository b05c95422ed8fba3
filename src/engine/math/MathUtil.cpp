/*
 * Stateless helpers for rotations, vectors, angles and plain numbers. Angles are taken and
 * returned in degrees and turned into radians only around the trigonometric calls. Rotations treat
 * +Z as forward, +Y as up and +X as right, and Euler and EulerAngles must agree on one turning
 * order. Clamp01 limits most blend factors, while Repeat carries the wrapping for DeltaAngle,
 * LerpAngle and PingPong.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace ew::math {

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    // An axis this short has no usable direction, and normalising it could divide by zero.
    if (len < 1e-12f) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * kDeg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
    // EulerAngles is derived from this order, so change both together.
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in a float; this keeps the
    // result below 360.
    if (r >= 360.0f) r = 0.0f;
    return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // For R = Ry * Rx * Rz: forward = (cos x sin y, -sin x, cos x cos y),
    // right.y = sin z cos x and up.y = cos z cos x.
    Vector3 f = q * Vector3(0, 0, 1);
    Vector3 r = q * Vector3(1, 0, 0);
    Vector3 u = q * Vector3(0, 1, 0);
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees cos x approaches 0, so both atan2 calls would work on rounding
    // noise. The limit is reached at about 89.74 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        // looking straight up or down: put the whole turn into the yaw
        z = 0;
        // With no roll, right is (cos y, 0, -sin y), which gives the yaw back.
        y = std::atan2(-r.z, r.x);
    }
    return Vector3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return Identity();
    Vector3 z = forward / len;
    Vector3 x = glm::cross(up, z);
    // A zero up vector lands here as well. The 0.9 test picks a helper axis well away from z:
    // forward (0, 1, 0) uses the X axis.
    if (glm::length(x) < 1e-6f) {
        // forward is parallel to up: pick any perpendicular right vector
        x = glm::cross(std::abs(z.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Differences under roughly 0.16 degrees count as 0, which makes RotateTowards finish on the
    // target itself.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, the factor is 1/3; the cap at 1 prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na spans the turning plane with it. From (2, 0, 0) to (0, 4,
    // 0) at 0.5, the direction turns 45 degrees and the length is 3, giving about (2.12, 2.12, 0).
    // If this part vanishes, the direction stays na and only the length changes.
    Vector3 rel = nb - na * dot;
    float rl = glm::length(rel);
    Vector3 dir = rl < 1e-9f ? na : na * std::cos(theta) + (rel / rl) * std::sin(theta);
    return dir * LerpUnclamped(la, lb, t);
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 7.5 gives 0.25.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDistance, where the first test fails and d / len
    // would divide by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, Repeat turns -340 into 20; from 10 to 350 it gives 340, which becomes -20. A
    // half turn stays +180.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rather than fmod makes negative input wrap upwards: Repeat(-1, 3) is 2. The clamp
    // absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // PingPong(5, 3) wraps to 5 within 6, then folds back to 3 - 2 = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float Round(float value) { return std::nearbyint(value); }  // default rounding mode is ties-to-even
// 2.5 gives 2 and 3.5 gives 4. In these three conversions the rounded value must fit an int, or
// the cast is undefined.
int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

bool Approximately(float a, float b) {
    // The tolerance is relative, 0.001 at 1000, with a floor of about 9.5e-7 so that values near
    // zero can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.1920929e-7f * 8.0f);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The slope is 0 at both ends: 0.25 becomes 0.15625, and 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    // Dividing by the squared length allows a normal of other than unit length: (1, 1, 0) with
    // normal (0, 2, 0) gives (1, 0, 0).
    return v - normal * (glm::dot(v, normal) / n2);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return 0.0f;
    float angle = std::acos(std::clamp(glm::dot(from / lf, to / lt), -1.0f, 1.0f)) * kRad2Deg;
    // The axis decides only the sign: X to Y is +90 about +Z and -90 about -Z. A zero cross
    // product counts as positive.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return angle * sign;
}

}  // namespace ew::math
