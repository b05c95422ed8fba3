/*
 * Pins down the conventions of the math helpers with hand-worked values: angles are in degrees, +z
 * is forward, and Euler angles apply z first, then x, then y. Rotations are mostly checked by
 * turning a vector and comparing the result, since different angles can describe one rotation. The
 * scalar helpers are checked where they clamp, wrap or round a tie.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

namespace ew {
namespace {

// Compares each component on its own, so a failure names the axis that is off. The tolerance
// absorbs the float error of the sines and cosines.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, TurnsAxesAsTheWorldExpects) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw 90: north turns east
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // yaw -90: north turns west
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch 90: looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll 90: right turns up
        // z first, then x, then y: the roll takes east up, the pitch takes up north, the yaw takes north east
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // A failure is reported at the lines inside ExpectNear, so the trace is what tells which
        // angles were being tried.
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(math::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Euler, AnglesComeBackInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-30, -45, -60}, {80, 370, 0}, {0, 315, 0}, {45, 180, 90}};
    for (const auto& e : cases) {
        // The angles need not come back as they went in, for instance -30 returns as 330, so the
        // test checks their range and then that they rebuild the same rotation.
        Vector3 back = math::EulerAngles(math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // same rotation
        Quaternion a = math::Euler(e), b = math::Euler(back);
        // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
        // match as 1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(math::EulerAngles(math::Euler(0, -90, 0)), {0, 270, 0});
}

TEST(LookRotation, PointsForwardAlongTheTarget) {
    ExpectNear(math::LookRotation({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(math::EulerAngles(math::LookRotation({1, 0, 0})), {0, 90, 0});
    // A zero vector has no direction; the result is then no rotation at all, not NaN from dividing
    // by its length.
    ExpectNear(math::LookRotation({0, 0, 0}) * Vector3(0, 0, 1), {0, 0, 1});
    ExpectNear(math::LookRotation({0, 1, 0}) * Vector3(0, 0, 1), {0, 1, 0});  // straight up still works
}

TEST(Rounding, TiesGoToEven) {
    struct Case {
        float in;
        int out;
    };
    // Rounding halves away from zero would give 3 for 2.5 and 1 for 0.5. The quotient 315 / 90 is
    // exactly 3.5 and goes to the even 4.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {315.0f / 90.0f, 4}, {2.4f, 2}, {-0.6f, -1}};
    for (const auto& c : cases) EXPECT_EQ(math::RoundToInt(c.in), c.out) << c.in;
}

TEST(Interpolation, ClampsAndWraps) {
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, -1), 0);
    // With length 2 the value climbs to 2 and comes back, repeating every 4: 3 is one step down
    // from the top, and 5 is 1 in the next round.
    EXPECT_FLOAT_EQ(math::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(math::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(math::Clamp(5.0f, 0.0f, 1.0f), 1);
    // The plain difference is -340; the short way round, through 0, is 20.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
    Quaternion from = math::Euler(0, 0, 0), to = math::Euler(0, 90, 0);
    EXPECT_NEAR(math::Angle(math::RotateTowards(from, to, 30), from), 30, 1e-3f);
    // A step of 200 is more than the 90 between the two, so the turn ends on the target without
    // passing it.
    EXPECT_NEAR(math::Angle(math::RotateTowards(from, to, 200), to), 0, 1e-3f);
    EXPECT_NEAR(math::Angle(math::Slerp(from, to, 0.5f), from), 45, 1e-3f);
}

}  // namespace
}  // namespace ew
