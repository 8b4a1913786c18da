#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(EulerConvention, AxesTurnTheWayTheGameExpects) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        // A positive Z angle turns +X toward +Y (counterclockwise seen from behind).
        {{0, 0, 90}, Vec3::Right, Vec3::Up},
        // A positive Y angle turns +Z (forward) toward +X (right), seen from above: clockwise.
        {{0, 90, 0}, Vec3::Forward, Vec3::Right},
        // A positive X angle tips +Z (forward) down toward -Y.
        {{90, 0, 0}, Vec3::Forward, Vec3::Down},
        // Z is applied first, then X, then Y.
        {{90, 90, 0}, Vec3::Up, Vec3::Right},
        {{0, 90, 90}, Vec3::Right, Vec3::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Rotation::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(EulerConvention, PartAtPlusSixDegreesSitsRightOfTheBottom) {
    const Vector3 bottom{0.0f, -2.787f, 0.0f};
    const Vector3 placed = Rotation::Euler(0, 0, 6) * bottom;
    EXPECT_GT(placed.x, 0.0f);
    EXPECT_LT(placed.y, 0.0f);
    EXPECT_NEAR(placed.x, 2.787f * std::sin(6.0f * Mathf::Deg2Rad), 1e-4f);
}

TEST(EulerConvention, ReadBackGivesAnglesInZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 0, 354},
                             {45, 180, 0}, {80, 300, 200},  {0, 0, 0}};
    for (const Vector3& e : cases) {
        const Vector3 back = Rotation::ToEuler(Rotation::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever representation came back.
        const Quaternion a = Rotation::Euler(e);
        const Quaternion b = Rotation::Euler(back);
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f);
    }
    ExpectNear(Rotation::ToEuler(Rotation::Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
}

TEST(Rotation, SlerpTakesTheShortestWay) {
    const Quaternion from = Rotation::Euler(0, 350, 0);
    const Quaternion to = Rotation::Euler(0, 10, 0);
    const Vector3 half = Rotation::ToEuler(Rotation::Slerp(from, to, 0.5f));
    EXPECT_NEAR(half.y, 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::Repeat360(-30.0f), 330.0f, 1e-5f);
}
