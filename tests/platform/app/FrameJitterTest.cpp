/*
 * Draws 2000 frame times from a seeded FrameJitter and checks that they stay within its limits,
 * come close to both ends and repeat exactly for the same seed.
 */
#include "platform/app/FrameJitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Builds a new generator each time, so equal seeds start from the same state.
std::vector<float> Draw(uint32_t seed, int count) {
    FrameJitter jitter(seed);
    std::vector<float> times(static_cast<size_t>(count));
    for (float& t : times)
        t = jitter.Next();
    return times;
}

}  // namespace

TEST(FrameJitter, SpreadsFramesFromAFastDisplayToAStrugglingPhoneTheSameWayForOneSeed) {
    const std::vector<float> times = Draw(7, 2000);
    const auto [shortest, longest] = std::minmax_element(times.begin(), times.end());
    EXPECT_GE(*shortest, FrameJitter::Shortest);
    EXPECT_LE(*longest, FrameJitter::Longest);
    // Both ends are met, not only the middle.
    EXPECT_LT(*shortest, 1.0f / 130.0f);
    EXPECT_GT(*longest, 1.0f / 21.0f);
    EXPECT_EQ(Draw(7, 2000), times);
    EXPECT_NE(Draw(8, 2000), times);
}
