/*
 * Checks the random number source by seeding it and drawing from it: equal seeds repeat the same
 * sequence, whole-number ranges give exactly the expected values, and float draws stay within
 * their bounds. Each test seeds the shared generator first, so its result does not depend on which
 * tests ran before.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace {

// Mixes four kinds of draw from one seed, so a change in how much state one kind uses up shifts
// the values after it.
std::vector<float> Draws(uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 10; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
        out.push_back(Random::insideUnitCircle().x);
    }
    return out;
}

}  // namespace

TEST(RandomNumbers, SameSeedGivesTheSameDraws) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomNumbers, IntRangeCoversMinToJustShortOfMax) {
    struct Case {
        int min;
        int max;
        std::set<int> values;
    };
    // The first bound is included and the second is not, in both directions: 0 to 3 gives 0, 1, 2,
    // and 7 to 3 gives 7, 6, 5, 4.
    const Case cases[] = {
        {0, 3, {0, 1, 2}},    {-2, 1, {-2, -1, 0}}, {5, 6, {5}}, {5, 5, {5}},  // empty range: min itself
        {7, 3, {4, 5, 6, 7}},  // a reversed range counts down from min
        {0, -3, {-2, -1, 0}},
    };
    Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i)
            seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.values);
    }
}

TEST(RandomNumbers, FloatDrawsStayInTheirRanges) {
    Random::InitState(11);
    // Without these flags, a generator stuck on one side of the circle would pass the length
    // check.
    bool leftHalf = false;
    bool rightHalf = false;
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        const float r = Random::Range(-2.0f, 3.0f);
        EXPECT_GE(r, -2.0f);
        EXPECT_LE(r, 3.0f);
        const Vector2 p = Random::insideUnitCircle();
        EXPECT_LE(glm::length(p), 1.0f);
        (p.x < 0.0f ? leftHalf : rightHalf) = true;
    }
    EXPECT_TRUE(leftHalf && rightHalf);
}
