// Rotation and rounding helpers on glm, with the game's conventions.
//
// Angles are in degrees. Euler(x, y, z) applies the roll z first, then the pitch x, then the yaw y
// (q = yaw * pitch * roll). A positive yaw turns +z (north) towards +x (east); a positive pitch
// turns +z towards -y (looking down); a positive roll turns +x towards +y. These are the standard
// rotation matrices; the left-handed look of the world comes only from the camera's projection.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ew {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

namespace math {

Quaternion Identity();
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }
// The Euler angles of q, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +z points along forward and whose +y is as close to up as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to [0, 1]
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // normalised, t clamped

float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);  // shortest difference, in [-180, 180]

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Nearest integer with ties to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
float Round(float value);
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);

Vector3 Rotate(const Quaternion& q, const Vector3& v);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

}  // namespace math
}  // namespace ew
