// Small closed-form tests on the convex primitives, used where the physics library's answer is
// not the one the game's queries promise: a ray that starts inside a body hits it at distance 0,
// and a sphere cast skips bodies it overlaps at its start.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace ew::physics_detail {

// A primitive in world space. Capsules run along `axis` (unit) with `halfSegment` either side.
struct WorldPrimitive {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Sphere;
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float halfSegment = 0.5f;
    Vector3 axis{0, 1, 0};
};

inline float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Distance from p to the primitive's surface when outside, 0 or less when inside.
inline float SignedGap(const WorldPrimitive& s, const Vector3& p) {
    switch (s.kind) {
        case WorldPrimitive::Kind::Sphere: return glm::length(p - s.center) - s.radius;
        case WorldPrimitive::Kind::Capsule:
            return DistanceToSegment(p, s.center - s.axis * s.halfSegment, s.center + s.axis * s.halfSegment) -
                   s.radius;
        case WorldPrimitive::Kind::Box: {
            Vector3 local = glm::inverse(s.rotation) * (p - s.center);
            Vector3 q = glm::abs(local) - s.halfExtents;
            float outside = glm::length(glm::max(q, Vector3(0)));
            float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
            return outside + inside;
        }
    }
    return 1.0f;
}

inline bool ContainsPoint(const WorldPrimitive& s, const Vector3& p) { return SignedGap(s, p) < 0; }
inline bool OverlapsSphere(const WorldPrimitive& s, const Vector3& c, float r) { return SignedGap(s, c) < r; }

}  // namespace ew::physics_detail

namespace ew::physics_detail {

// Smallest t in [0, maxT] where the ray (unit dir) enters the sphere; false when it misses.
inline bool RaySphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r, double maxT,
                      double& t) {
    glm::dvec3 m = o - c;
    double b = glm::dot(m, d);
    double cc = glm::dot(m, m) - r * r;
    double disc = b * b - cc;
    if (disc < 0) return false;
    double root = -b - std::sqrt(disc);
    if (root < 0 || root > maxT) return false;
    t = root;
    return true;
}

// Entry of a ray from outside into a primitive, in double precision: distance and outward normal.
inline bool RayPrimitive(const WorldPrimitive& s, const Vector3& origin, const Vector3& direction, double maxT,
                         double& t, Vector3& normal) {
    glm::dvec3 o(origin), d(direction);
    switch (s.kind) {
        case WorldPrimitive::Kind::Sphere: {
            if (!RaySphere(o, d, glm::dvec3(s.center), s.radius, maxT, t)) return false;
            normal = Vector3(glm::normalize(o + d * t - glm::dvec3(s.center)));
            return true;
        }
        case WorldPrimitive::Kind::Capsule: {
            glm::dvec3 a(s.axis);
            glm::dvec3 p0 = glm::dvec3(s.center) - a * double(s.halfSegment);
            double len = 2.0 * s.halfSegment;
            double r = s.radius;
            bool found = false;
            double best = maxT;
            glm::dvec3 bestNormal(0);
            // the side of the cylinder
            glm::dvec3 m = o - p0;
            glm::dvec3 dp = d - a * glm::dot(d, a);
            glm::dvec3 mp = m - a * glm::dot(m, a);
            double A = glm::dot(dp, dp);
            if (A > 1e-12) {
                double B = glm::dot(mp, dp);
                double C = glm::dot(mp, mp) - r * r;
                double disc = B * B - A * C;
                if (disc >= 0) {
                    double root = (-B - std::sqrt(disc)) / A;
                    double axial = glm::dot(m + d * root, a);
                    if (root >= 0 && root <= best && axial >= 0 && axial <= len) {
                        found = true;
                        best = root;
                        bestNormal = glm::normalize(mp + dp * root);
                    }
                }
            }
            // the two caps
            for (double end : {0.0, len}) {
                glm::dvec3 c = p0 + a * end;
                double root;
                if (RaySphere(o, d, c, r, best, root)) {
                    found = true;
                    best = root;
                    bestNormal = glm::normalize(o + d * root - c);
                }
            }
            if (!found) return false;
            t = best;
            normal = Vector3(bestNormal);
            return true;
        }
        case WorldPrimitive::Kind::Box: {
            glm::dquat inv = glm::inverse(glm::dquat(s.rotation));
            glm::dvec3 lo = inv * (o - glm::dvec3(s.center));
            glm::dvec3 ld = inv * d;
            glm::dvec3 h(s.halfExtents);
            double tmin = 0, tmax = maxT;
            int axis = -1;
            double sign = 0;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(ld[i]) < 1e-15) {
                    if (lo[i] < -h[i] || lo[i] > h[i]) return false;
                    continue;
                }
                double t1 = (-h[i] - lo[i]) / ld[i];
                double t2 = (h[i] - lo[i]) / ld[i];
                double enterSign = -1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    enterSign = 1;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    sign = enterSign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0) return false;  // started inside
            glm::dvec3 ln(0);
            ln[axis] = sign;
            t = tmin;
            normal = Vector3(glm::normalize(glm::dquat(s.rotation) * ln));
            return true;
        }
    }
    return false;
}

}  // namespace ew::physics_detail
