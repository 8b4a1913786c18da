/*
 * Asks a UIBatch whether one of its quads hides the whole screen. QuadOver makes a plain upright
 * quad, the table changes one aspect of it at a time, and CoversScreen must say yes only if
 * nothing beneath could show through. A false yes would be the costly mistake, so doubtful quads
 * such as sprites count as not covering.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/UIBatch.h"

namespace {

constexpr float Width = 720.0f, Height = 1280.0f;

/// A quad over `rect` (screen pixels, upright) with the shape's own coordinates centred on it.
UIQuad QuadOver(const Rect& rect) {
    // The identity matrix leaves the rect upright and in screen pixels. Placing it around its own
    // centre matches halfSize, which measures from the middle outwards.
    UIQuad quad;
    quad.Place(Matrix4(1.0f), rect, rect.center());
    quad.halfSize = rect.size() * 0.5f;
    return quad;
}

const Rect Screen{{0.0f, 0.0f}, {Width, Height}};

struct CoverCase {
    std::string name;
    std::function<void(UIQuad&)> change;
    bool covers;
};

TEST(UIBatchCover, OnlyASolidSquareCorneredRectangleOverTheWholeScreenHidesWhatIsBeneath) {
    const CoverCase cases[] = {
        {"opaque rectangle over the screen", [](UIQuad&) {}, true},
        {"shaded top to bottom", [](UIQuad& q) { q.gradient = 0.35f; }, true},
        {"larger than the screen",
         [](UIQuad& q) {
             // Overhanging by 10 pixels on each side still counts: the quad has to contain the
             // screen, not equal it.
             q = QuadOver({{-10.0f, -10.0f}, {Width + 10, Height + 10}});
         },
         true},
        {"rounded rectangle without rounding", [](UIQuad& q) { q.primitive = UIPrimitive::RoundedRectangle; },
         true},
        {"see-through", [](UIQuad& q) { q.color.w = 0.99f; }, false},
        {"one pixel short of the top",
         [](UIQuad& q) {
             q = QuadOver({{0.0f, 0.0f}, {Width, Height - 1}});
         },
         false},
        {"rounded corners",
         [](UIQuad& q) {
             // The radius decides here, not the primitive: the same primitive without a radius is
             // expected to cover.
             q.primitive = UIPrimitive::RoundedRectangle;
             q.cornerRadius = 20.0f;
         },
         false},
        {"a circle", [](UIQuad& q) { q.primitive = UIPrimitive::Circle; }, false},
        {"a sprite (its texels may be see-through)", [](UIQuad& q) { q.primitive = UIPrimitive::Sprite; },
         false},
        {"soft edge", [](UIQuad& q) { q.blur = 4.0f; }, false},
        {"filled half way",
         [](UIQuad& q) {
             q.fillMethod = FillMethod::Horizontal;
             q.fillAmount = 0.5f;
         },
         false},
        {"see-through border",
         [](UIQuad& q) {
             q.borderWidth = 3.0f;
             q.borderColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
         },
         false},
        {"turned",
         [](UIQuad& q) {
             // The matrix product applies the scaling first and then the turn of 0.3 radians.
             // Being three times as large does not make a turned quad count as a cover.
             q.Place(glm::rotate(Matrix4(1.0f), 0.3f, Vector3(0, 0, 1)) *
                         glm::scale(Matrix4(1.0f), Vector3(3.0f)),
                     Screen, Screen.center());
         },
         false},
    };
    for (const CoverCase& c : cases) {
        // Each case starts from a fresh covering quad, so a change cannot carry over to the next
        // one.
        UIQuad quad = QuadOver(Screen);
        c.change(quad);
        UIBatch batch;
        batch.Add(QuadOver({{10.0f, 10.0f}, {50.0f, 50.0f}}));  // a small one first: not the cover
        // The candidate is added second, so the check has to look beyond the first quad of the
        // batch.
        batch.Add(quad);
        EXPECT_EQ(batch.CoversScreen(Width, Height), c.covers) << c.name;
    }
}

TEST(UIBatchCover, AnEmptyBatchCoversNothing) {
    EXPECT_FALSE(UIBatch().CoversScreen(Width, Height));
}

}  // namespace
