/*
 * Holds the two float parsers and the two float writers against each other, one of each pair built
 * on charconv. Parsing is checked on accepted and refused texts, writing by reading the text back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/FloatText.h"

using namespace float_text_detail;

// The browser's parse path must accept and refuse exactly what the native one does.
TEST(FloatText, BothParsePathsTakeOnlyAWholeNumber) {
    struct Case {
        std::string_view text;
        std::optional<float> value;
    };
    // An empty value means refused. The C library's own parser would take a leading blank, a plus
    // sign or hex, so these rows check that its path turns them down; 1e40 is too large for a
    // float.
    const Case cases[] = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {"3e2", 300.0f}, {"0", 0.0f},  {".5", 0.5f},
        {"", {}},      {"1.5x", {}},      {" 1.5", {}},    {"1.5 ", {}}, {"+1", {}},
        {"0x10", {}},  {"abc", {}},       {"1e40", {}},    {"-", {}},    {"1,5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseWithCharconv(c.text), c.value);
        EXPECT_EQ(ParseWithCLibrary(c.text), c.value);
    }
}

TEST(FloatText, InfinityAndNanParseOnBothPathsForTheCallerToRefuse) {
    for (std::string_view text : {"inf", "nan"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ParseWithCharconv(text) && ParseWithCLibrary(text));
        EXPECT_FALSE(std::isfinite(*ParseWithCharconv(text)));
        EXPECT_FALSE(std::isfinite(*ParseWithCLibrary(text)));
    }
}

TEST(FloatText, BothPathsWriteTheShortestTextThatReadsBackAsTheFloat) {
    const float values[] = {
        0.1f, 1.0f / 3.0f, 12.0f, -7.25f, 1e-7f, 3.0e38f, std::numeric_limits<float>::min()};
    // The result is the double 0.1, not the float widened to 0.10000000149.
    EXPECT_EQ(ShortestWithCharconv(0.1f), 0.1);
    for (float f : values) {
        SCOPED_TRACE(f);
        EXPECT_EQ(ShortestWithFmt(f), ShortestWithCharconv(f));
        EXPECT_EQ(static_cast<float>(ShortestWithFmt(f)), f);
        EXPECT_EQ(ParseWithCLibrary(TextWithFmt(f)), f);
        EXPECT_EQ(ParseWithCharconv(TextWithCharconv(f)), f);
    }
}
