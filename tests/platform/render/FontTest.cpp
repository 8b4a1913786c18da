/*
 * Checks text layout on the default font by comparing the quads and extents from Layout with the
 * font's own metrics, with a second size and with the question mark's quad. Most expectations are
 * relations between results, so few glyph measurements are written into the tests.
 */
#include <gtest/gtest.h>

#include "platform/render/Font.h"

TEST(Font, LayoutPlacesGlyphsOnBaselinesAndScalesWithSize) {
    Font* font = Font::Default();
    Vector2 one(0.0f), two(0.0f);
    auto single = font->Layout("AV", 32.0f, &one);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_LT(single[0].p0.y, 1.0f) << "A sits on the baseline";
    // Layout's y grows upward, with p0 the lower and p1 the upper corner. At size 32 the top of
    // the A must lie above 19.2.
    EXPECT_GT(single[0].p1.y, 0.6f * 32.0f);
    EXPECT_GT(single[1].p0.x, single[0].p0.x);
    EXPECT_NEAR(one.y, font->Ascent(32.0f) + font->Descent(32.0f), 1e-3f);

    auto doubled = font->Layout("AV", 64.0f, &two);
    EXPECT_NEAR(two.x, 2.0f * one.x, 1e-3f);
    EXPECT_NEAR(doubled[1].p1.x, 2.0f * single[1].p1.x, 1e-3f);
    EXPECT_EQ(doubled[0].uv0, single[0].uv0) << "the same atlas cell at any size";
}

TEST(Font, NewlinesStackLinesAndTheExtentCoversTheWidestLine) {
    Font* font = Font::Default();
    Vector2 wide(0.0f), block(0.0f);
    font->Layout("WWWW", 20.0f, &wide);
    auto quads = font->Layout("i\nWWWW\nj", 20.0f, &block);
    // A newline makes no quad: 1 + 4 + 1 = 6. Index 1 is therefore the first W and index 5 the j.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_NEAR(block.x, wide.x, 1e-3f);
    EXPECT_NEAR(block.y, font->Ascent(20.0f) + font->Descent(20.0f) + 2.0f * font->LineHeight(20.0f), 1e-3f);
    EXPECT_NEAR(quads[1].p0.x, quads[0].p0.x, 3.0f) << "each line starts at the left";
    EXPECT_LT(quads[5].p1.y, quads[1].p0.y) << "the third line is below the second";
}

TEST(Font, LatinSymbolsLayOutAndUnknownOrBrokenTextFallsBackToQuestionMarks) {
    Font* font = Font::Default();
    auto question = font->Layout("?", 16.0f);
    ASSERT_EQ(question.size(), 1u);
    struct Case {
        const char* text;
        size_t quads;
        bool fallback;
    };
    for (const Case& c : {Case{"\xC3\x97\xC3\xA9\xE2\x98\x85", 3, false},  // × é ★
                          Case{"\xE4\xB8\xAD", 1, true},                   // a CJK character
                          Case{"\xC3", 1, true},                           // cut-off sequence
                          Case{"\xFF", 1, true}}) {
        auto quads = font->Layout(c.text, 16.0f);
        ASSERT_EQ(quads.size(), c.quads) << c.text;
        for (const auto& q : quads) {
            // Layout returns a quad for unknown text too, so only the atlas corner shared with "?"
            // tells a fallback from a real glyph.
            EXPECT_EQ(q.uv0 == question[0].uv0, c.fallback) << c.text;
        }
    }
    EXPECT_TRUE(font->Layout("", 16.0f).empty());
}
