/*
 * Checks the quads the UI collects and how they are grouped into draws, without looking at pixels.
 * The draw order tests build canvases and let UIRenderer::Collect fill a batch, with a distinct
 * colour for each shape so that a list of colours reads as a drawing order. The batch test adds
 * quads by hand and needs no scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBatch.h"
#include "platform/ui/UIRenderer.h"

namespace {

/// The colour of each quad in the order the renderer would draw them.
std::vector<Color> QuadColors(Scene& scene) {
    UIBatch batch;
    UIRenderer::Collect(scene, batch);
    std::vector<Color> colors;
    // A quad owns four consecutive vertices, so quad 2 starts at vertex 8; its first vertex stands
    // for the whole quad.
    for (size_t q = 0; q < batch.quadCount(); ++q)
        colors.push_back(batch.vertices()[q * 4].color);
    return colors;
}

const Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, White{1, 1, 1, 1};

class UIDrawOrder : public UITestScene {
protected:
    Image* Shape(const char* name, GameObject* parent, Color color) {
        Image* image = Target(name, parent, {540, 960}, {100, 100})->GetComponent<Image>();
        image->color = color;
        return image;
    }
};

TEST_F(UIDrawOrder, CanvasesDrawBySortingOrderThenParentsBeforeChildrenInSiblingOrder) {
    // Created and filled before the other shapes, yet expected last: sorting order outranks
    // creation order.
    Canvas* overlay = MakeCanvas("Overlay", 10);
    Shape("OnTop", overlay->gameObject(), White);
    Image* parent = Shape("Parent", canvas->gameObject(), Red);
    Shape("Child", parent->gameObject(), Green);
    Shape("Sibling", canvas->gameObject(), Blue);
    EXPECT_EQ(QuadColors(scene), (std::vector<Color>{Red, Green, Blue, White}));

    // Now below the base canvas at 0. Deactivating Parent removes Green along with Red.
    overlay->sortingOrder = -1;
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(QuadColors(scene), (std::vector<Color>{White, Blue}));
}

TEST_F(UIDrawOrder, GroupAlphaAndButtonStatesTintTheWholeSubtree) {
    Image* panel = Shape("Panel", canvas->gameObject(), Red);
    Image* label = Shape("Label", panel->gameObject(), White);
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* button = panel->gameObject()->AddComponent<Button>();
    button->interactable = false;
    // The group and the button both sit on Panel, but Label must get the same product of tints,
    // alpha included.
    const Color dim = button->disabledTint * Color(1, 1, 1, 0.5f);
    EXPECT_EQ(QuadColors(scene), (std::vector<Color>{Red * dim, White * dim}));
    label->color.w = 0.0f;
    EXPECT_EQ(QuadColors(scene).size(), 1u) << "an invisible image adds nothing";
}

TEST(UIBatch, ShapesJoinAnyDrawGlyphsJoinAnySpritesAndEachTextureChangeStartsANewOne) {
    using Textures = std::pair<unsigned int, unsigned int>;  // sprite, glyph; 0 for none
    struct Case {
        std::vector<Textures> quads;  // a shape samples neither
        std::vector<Textures> draws;  // textures bound per draw
    };
    // A draw has room for one sprite texture and one glyph texture. In the last case glyph 5 and
    // sprite 7 share a draw, glyph 6 clashes with 5 and opens a second, and sprite 8 fills its
    // free place. The 7, 8, 7 case needs three draws, because merging the outer two would change
    // the drawing order.
    const Case cases[] = {
        {{{0, 0}, {0, 0}, {0, 0}}, {{0, 0}}},
        {{{0, 0}, {7, 0}, {0, 0}, {7, 0}}, {{7, 0}}},
        {{{7, 0}, {0, 0}, {8, 0}, {8, 0}, {0, 0}}, {{7, 0}, {8, 0}}},
        {{{7, 0}, {8, 0}, {7, 0}}, {{7, 0}, {8, 0}, {7, 0}}},
        {{{7, 0}, {0, 5}, {7, 0}, {0, 5}}, {{7, 5}}},
        {{{0, 5}, {7, 0}, {0, 6}, {8, 0}}, {{7, 5}, {8, 6}}},
    };
    for (const Case& c : cases) {
        UIBatch batch;
        for (const auto& [sprite, glyph] : c.quads) {
            UIQuad quad;
            quad.primitive = glyph    ? UIPrimitive::Glyph
                             : sprite ? UIPrimitive::Sprite
                                      : UIPrimitive::Rectangle;
            quad.texture = glyph ? glyph : sprite;
            batch.Add(quad);
        }
        std::vector<Textures> draws;
        size_t quads = 0;
        for (const UIBatch::Draw& d : batch.draws()) {
            draws.emplace_back(d.texture, d.glyphTexture);
            // Draws must cover the quads without gaps or overlaps, so each starts where the
            // previous ones ended.
            EXPECT_EQ(d.firstQuad, quads);
            quads += d.quadCount;
        }
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(quads, c.quads.size());
    }
}

}  // namespace
