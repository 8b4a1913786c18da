/*
 * Checks how Text picks its font size for a rect: best fit may only shrink from the set size, and
 * it stops at minFontSize. The measured block is compared with the rect only where shrinking is
 * expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestScene.h"
#include "platform/ui/Text.h"

namespace {

class TextFit : public UITestScene {};

TEST_F(TextFit, BestFitShrinksToTheRectButNotBelowTheMinimumAndNeverGrows) {
    struct Case {
        const char* text;
        Vector2 rect;
        bool bestFit;
        float minFontSize;
        bool expectShrunk;
    };
    // The short text shows that spare room does not enlarge the font. The three-line text has
    // ample width, so height is what limits it. The last row repeats the long caption with best
    // fit off and keeps 96.
    const Case cases[] = {
        {"OK", {600, 200}, true, 12, false},
        {"A MUCH LONGER CAPTION THAN FITS", {600, 200}, true, 12, true},
        {"TWO\nLINES\nTHREE", {2000, 150}, true, 12, true},
        {"A MUCH LONGER CAPTION THAN FITS", {600, 200}, false, 12, false},
    };
    for (const Case& c : cases) {
        GameObject* object = Element(c.text, canvas->gameObject(), {0.5f, 0.5f}, c.rect);
        auto* text = object->AddComponent<Text>();
        text->text = c.text;
        text->fontSize = 96;
        text->bestFit = c.bestFit;
        text->minFontSize = c.minFontSize;
        const float size = text->ResolvedFontSize();
        const Vector2 block = text->PreferredSize();
        SCOPED_TRACE(c.text);
        if (c.expectShrunk) {
            EXPECT_LT(size, 96.0f);
            EXPECT_LE(block.x, c.rect.x + 0.5f);
            EXPECT_LE(block.y, c.rect.y + 0.5f);
        } else {
            EXPECT_FLOAT_EQ(size, 96.0f);
        }
    }
    GameObject* tiny = Element("Tiny", canvas->gameObject(), {0.5f, 0.5f}, {10, 10});
    auto* text = tiny->AddComponent<Text>();
    text->text = "FAR TOO LONG FOR TEN UNITS";
    text->bestFit = true;
    text->minFontSize = 20;
    // The minimum wins over fitting: the size stays at 20 even though the rect is only 10 units
    // high.
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 20.0f);
}

}  // namespace
