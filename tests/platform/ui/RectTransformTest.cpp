/*
 * Compares computed rectangles with pixel values worked out by hand for a 1080 x 1920 canvas whose
 * y axis points up. CanvasScaler is tested alone; the RectLayout tests build elements under the
 * fixture's canvas, lay them out with Sync or UITree::SyncLayout, and read back rect, screenRect
 * or the Transform. Data runs both ways: anchors and offsets place the Transform, and a Transform
 * moved directly changes anchoredPosition.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/UITree.h"

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, eps);
    EXPECT_NEAR(actual.min.y, expected.min.y, eps);
    EXPECT_NEAR(actual.max.x, expected.max.x, eps);
    EXPECT_NEAR(actual.max.y, expected.max.y, eps);
}

// The factor is the width ratio to the power 1 - match times the height ratio to the power match.
// For 1536 x 2048 the ratios are 1.4222 and 1.0667, so match 0.5 gives the square root of their
// product, about 1.2317; a plain average would give 1.2444.
TEST(CanvasScaler, BlendsWidthAndHeightFitInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // Reference 1080 x 1920: a phone fits exactly, an iPad is relatively wide, a modern iPhone tall.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},      {{1080, 1920}, 0.5f, 1.0f},      {{1080, 1920}, 1.0f, 1.0f},
        {{1536, 2048}, 0.0f, 1.422222f}, {{1536, 2048}, 0.5f, 1.231684f}, {{1536, 2048}, 1.0f, 1.066667f},
        {{1170, 2532}, 0.0f, 1.083333f}, {{1170, 2532}, 0.5f, 1.195265f}, {{1170, 2532}, 1.0f, 1.318750f},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class RectLayout : public UITestScene {};

// The size is the anchor span plus sizeDelta, and anchoredPosition moves the pivot away from the
// anchors. For the stretch with margins, 1080 - 100 = 980 and 1920 - 200 = 1720, centred, give 50
// to 1030 and 100 to 1820. With a corner pivot of (0, 1), the rect hangs to the right of and below
// the canvas centre.
TEST_F(RectLayout, AnchorsPivotsAndOffsetsPlaceTheRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;  // screen pixels on the 1080 x 1920 canvas
    };
    const Case cases[] = {
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-100, -200},
         {0, 0},
         {{50, 100}, {1030, 1820}}},
        {"stretch shifted", {0, 0}, {1, 1}, {0, 0}, {-100, -200}, {20, 30}, {{20, 30}, {1000, 1750}}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {{0, 1770}, {1080, 1920}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {{10, 20}, {210, 120}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20}, {{870, 1800}, {1070, 1900}}},
        {"centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {300, 100},
         {0, 0},
         {{390, 910}, {690, 1010}}},
        {"centre anchor, corner pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {300, 100},
         {0, 0},
         {{540, 860}, {840, 960}}},
    };
    for (const Case& c : cases) {
        GameObject* object = scene.CreateGameObject(c.name, canvas->transform());
        auto* rt = object->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.anchoredPosition;
        // Lays out this one element, so it has to come after the fields above are set.
        rt->Sync();
        SCOPED_TRACE(c.name);
        ExpectRect(rt->screenRect(), c.expected);
        // The Transform holds the pivot, in pixels.
        const Vector2 pivotPixels = c.expected.min + c.expected.size() * c.pivot;
        // For the top bar, pivot (0.5, 1) on the expected rect gives (540, 1920), the middle of
        // its upper edge.
        EXPECT_NEAR(object->transform()->position().x, pivotPixels.x, 1e-3f);
        EXPECT_NEAR(object->transform()->position().y, pivotPixels.y, 1e-3f);
    }
}

TEST_F(RectLayout, CanvasUnitsScaleToPixelsOnALargerScreen) {
    // Both sides are twice the reference, so the scale is 2 whatever the width-height match is.
    Screen::width = 2160;
    Screen::height = 3840;
    GameObject* panel = Element("Panel", canvas->gameObject(), {0, 0}, {400, 200}, {100, 100});
    GameObject* badge = Element("Badge", panel, {1, 1}, {50, 50});
    UITree::SyncLayout(scene);
    // rect() stays in canvas units, while screenRect() is in pixels: offset 100 and size 400
    // become 200 to 1000 across.
    ExpectRect(panel->GetComponent<RectTransform>()->rect(), {{0, 0}, {400, 200}});
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), {{200, 200}, {1000, 600}});
    // The badge hangs by its own top-right corner from the panel's, and its 50 units cover 100
    // pixels.
    ExpectRect(badge->GetComponent<RectTransform>()->screenRect(), {{900, 500}, {1000, 600}});
}

TEST_F(RectLayout, TransformScaleAndRotationTurnTheRectAboutItsPivot) {
    GameObject* button = Element("Button", canvas->gameObject(), {0.5f, 0.5f}, {400, 100});
    button->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    // Half of 400 x 100 around the centre (540, 960) is 200 x 50, hence 440 to 640 and 935 to 985.
    ExpectRect(button->GetComponent<RectTransform>()->screenRect(), {{440, 935}, {640, 985}});
    button->transform()->SetLocalScale(Vec3::One);
    button->transform()->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(button->GetComponent<RectTransform>()->screenRect(), {{490, 760}, {590, 1160}});
    // The two points tell the turned rect from the upright one: (540, 1100) lies only in the
    // turned rect, (700, 960) only in the upright one.
    EXPECT_TRUE(RectTransform::ContainsScreenPoint(*button, {540, 1100}));
    EXPECT_FALSE(RectTransform::ContainsScreenPoint(*button, {700, 960}));
}

TEST_F(RectLayout, MovingTheTransformDirectlyIsKeptAndFollowsTheAnchorsAfter) {
    GameObject* coin = Element("Coin", canvas->gameObject(), {1, 1}, {60, 60}, {-100, -100});
    coin->transform()->SetPosition({300, 400, 0});
    // Layout must take over the new position as an offset from the top-right anchor, here (-780,
    // -1520), and not put the coin back at (-100, -100).
    UITree::SyncLayout(scene);
    auto* rt = coin->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition.x, 300 - 1080, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 400 - 1920, 1e-3f);
    // A taller screen (same width, so the same scale) moves the top-right anchor up; the coin
    // keeps its offset from it.
    Screen::height = 2000;
    UITree::SyncLayout(scene);
    EXPECT_NEAR(coin->transform()->position().x, 300, 1e-3f);
    // The anchor is now at y 2000, and 2000 - 1520 = 480.
    EXPECT_NEAR(coin->transform()->position().y, 480, 1e-3f);
}

TEST_F(RectLayout, CloneInstantiatedAtAPositionStaysThereWhileAPlainCloneTakesItsLayout) {
    GameObject* original = Element("Coin", canvas->gameObject(), {0, 0}, {60, 60}, {100, 200});
    GameObject* plain = scene.Instantiate(*original, canvas->transform());
    // Read before any SyncLayout call in this test, so the plain clone must already stand at its
    // template's offset.
    EXPECT_NEAR(plain->transform()->position().x, 100, 1e-3f);
    GameObject* placed =
        scene.Instantiate(*original, {700, 800, 0}, Rotation::Identity(), canvas->transform());
    UITree::SyncLayout(scene);
    EXPECT_NEAR(placed->transform()->position().x, 700, 1e-3f);
    // The anchor is the canvas origin and the scale is 1, so the offset equals the position given
    // to Instantiate.
    EXPECT_NEAR(placed->GetComponent<RectTransform>()->anchoredPosition.y, 800, 1e-3f);
}

}  // namespace
