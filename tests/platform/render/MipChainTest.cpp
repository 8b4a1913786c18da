// The mipmap levels made on the CPU: each pixel the rounded mean of the block beneath it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/MipChain.h"

namespace {

struct HalveCase {
    const char* name;
    int width, height, channels;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> half;
};

TEST(MipChain, EachLevelPixelIsTheRoundedMeanOfTheBlockBelowIt) {
    const HalveCase cases[] = {
        {"grey 2x2", 2, 2, 1, {0, 255, 255, 255}, {191}},
        {"rounds half up", 2, 2, 1, {1, 2, 1, 2}, {2}},
        // An odd size rounds down, as GL's levels do.
        {"odd width", 3, 2, 1, {10, 20, 90, 10, 20, 90}, {15}},
        // A side of one repeats its only column or row instead of reading past the image.
        {"one column", 1, 2, 1, {40, 80}, {60}},
        {"one row", 4, 1, 1, {0, 100, 200, 250}, {50, 225}},
        {"one pixel stays", 1, 1, 1, {77}, {77}},
        {"channels apart", 2, 1, 4, {255, 0, 0, 255, 0, 0, 255, 255}, {128, 0, 128, 255}},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HalveImage(c.pixels, c.width, c.height, c.channels), c.half);
    }
}

}  // namespace
