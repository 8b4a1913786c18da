/*
 * Lays out a label line by line and hands its glyphs to the UI batch as quads. Draw first settles
 * the font size, then places each line in the rect's own units, and last emits the same list of
 * glyphs up to three times: shadow, outline, fill. Best fit, PreferredSize and the vertical
 * alignment all measure through BlockSize, which splits lines as Draw does, so the measured block
 * and the drawn one agree.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBatch.h"
#include "platform/ui/UITree.h"

REGISTER_COMPONENT(Text, Field("text", &Text::text), Field("color", &Text::color),
                   Field("raycastTarget", &Text::raycastTarget), Field("fontSize", &Text::fontSize),
                   Field("alignment", &Text::alignment), Field("lineSpacing", &Text::lineSpacing),
                   Field("bestFit", &Text::bestFit), Field("minFontSize", &Text::minFontSize),
                   Field("outlineColor", &Text::outlineColor), Field("outlineWidth", &Text::outlineWidth),
                   Field("shadowColor", &Text::shadowColor), Field("shadowOffset", &Text::shadowOffset));

namespace {

// Gives at least one line, even for an empty string, and keeps empty ones: "a\n" yields "a" and
// "". The views point into the caller's characters, so the text must outlive them unchanged.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

/// 0 left/bottom, 0.5 centre, 1 right/top.
Vector2 AlignmentFractions(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
            return {0.0f, 1.0f};
        case TextAnchor::UpperCenter:
            return {0.5f, 1.0f};
        case TextAnchor::UpperRight:
            return {1.0f, 1.0f};
        case TextAnchor::MiddleLeft:
            return {0.0f, 0.5f};
        case TextAnchor::MiddleCenter:
            return {0.5f, 0.5f};
        case TextAnchor::MiddleRight:
            return {1.0f, 0.5f};
        case TextAnchor::LowerLeft:
            return {0.0f, 0.0f};
        case TextAnchor::LowerCenter:
            return {0.5f, 0.0f};
        case TextAnchor::LowerRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

/// One quad of a glyph grown by `margin` on each side (at most as far as its distance field
/// reaches), with uv grown to match.
UIQuad GlyphQuad(const Font::GlyphQuad& g, Vector2 offset, float margin, const Matrix4& toScreen) {
    UIQuad q;
    // Past its reach the glyph's distance field holds no data of its own, so a margin of 5 with a
    // reach of 3 becomes 3.
    margin = std::min(margin, g.reach);
    const Vector2 size = g.p1 - g.p0;
    const Vector2 uvPerUnit = (g.uv1 - g.uv0) / size;
    const Rect r{g.p0 + offset - Vector2(margin), g.p1 + offset + Vector2(margin)};
    q.Place(toScreen, r, r.center());
    const Vector2 uv0 = g.uv0 - uvPerUnit * margin;
    const Vector2 uv1 = g.uv1 + uvPerUnit * margin;
    q.uv[0] = uv0;
    q.uv[1] = {uv0.x, uv1.y};
    q.uv[2] = uv1;
    q.uv[3] = {uv1.x, uv0.y};
    // The glyph's full cell, grown by the whole reach whatever the margin. The min and max below
    // put its corners in order even when v runs opposite to y.
    const Vector2 cell0 = g.uv0 - uvPerUnit * g.reach;
    const Vector2 cell1 = g.uv1 + uvPerUnit * g.reach;
    q.uvRect = Vector4(glm::min(cell0, cell1), glm::max(cell0, cell1));
    q.primitive = UIPrimitive::Glyph;
    return q;
}

}  // namespace

Vector2 Text::BlockSize(const Font& font, float size) const {
    const std::vector<std::string_view> lines = Lines(text);
    float width = 0.0f;
    for (std::string_view line : lines) {
        Vector2 extent(0.0f);
        font.Layout(line, size, &extent);
        width = std::max(width, extent.x);
    }
    // The line spacing counts only between baselines: ascent 40, descent 10 and line height 60
    // make 50 for one line and 170 for three at spacing 1.
    const float height = font.Ascent(size) + font.Descent(size) +
                         static_cast<float>(lines.size() - 1) * font.LineHeight(size) * lineSpacing;
    return {width, height};
}

float Text::ResolvedFontSize() const {
    if (!bestFit || fontSize <= 0.0f) return fontSize;
    const Font& font = *Font::Default();
    const Vector2 room = RectTransform::RectOf(*gameObject()).size();
    const Vector2 block = BlockSize(font, fontSize);
    // One measurement is enough because the block is taken to grow in proportion to the font size.
    // At size 48, a 300 by 60 block in a 200 by 50 room needs factors of 0.67 and 0.83; the
    // smaller wins and gives 32.
    float scale = 1.0f;
    if (block.x > room.x && block.x > 0.0f) scale = std::min(scale, room.x / block.x);
    if (block.y > room.y && block.y > 0.0f) scale = std::min(scale, room.y / block.y);
    // The inner min stops the floor from enlarging small text: fontSize 10 with minFontSize 12
    // stays at 10.
    return std::max(std::min(minFontSize, fontSize), fontSize * scale);
}

Vector2 Text::PreferredSize() const {
    return BlockSize(*Font::Default(), ResolvedFontSize());
}

void Text::Draw(UIBatch& batch, const UIWalkState& state) const {
    if (text.empty()) return;
    const Color fill = Tinted(color, state);
    const Color outline = Tinted(outlineColor, state);
    const Color shadow = Tinted(shadowColor, state);
    if (fill.w <= 0.0f && outline.w <= 0.0f && shadow.w <= 0.0f) return;

    const Font& font = *Font::Default();
    const float size = ResolvedFontSize();
    const Rect rect = RectTransform::RectOf(*gameObject());
    const Vector2 align = AlignmentFractions(alignment);
    const Vector2 block = BlockSize(font, size);
    // The block's top edge. In a rect from -50 to 50, a block 40 high tops out at -10, 20 or 50
    // for lower, middle and upper; one that is too tall and centred overflows both edges equally.
    const float top = Mathf::LerpUnclamped(rect.min.y + block.y, rect.max.y, align.y);

    std::vector<Font::GlyphQuad> glyphs;
    float baseline = top - font.Ascent(size);
    for (std::string_view line : Lines(text)) {
        Vector2 extent(0.0f);
        std::vector<Font::GlyphQuad> laidOut = font.Layout(line, size, &extent);
        const float left = Mathf::LerpUnclamped(rect.min.x, rect.max.x - extent.x, align.x);
        for (Font::GlyphQuad g : laidOut) {
            // Glyphs without area draw nothing, and GlyphQuad would divide by their zero size.
            if (g.p1.x <= g.p0.x || g.p1.y <= g.p0.y) continue;
            g.p0 += Vector2(left, baseline);
            g.p1 += Vector2(left, baseline);
            glyphs.push_back(g);
        }
        baseline -= font.LineHeight(size) * lineSpacing;
    }

    const Matrix4 toScreen = ScreenMatrix(state);
    const unsigned int texture = font.Texture();
    const bool outlined = outlineWidth > 0.0f && outline.w > 0.0f;
    // The quads reach a canvas unit past the edge they draw, room for its anti-aliasing.
    const float fillMargin = 1.0f;
    const float outlineMargin = outlineWidth + 1.0f;
    // The field value at which the outline ends; the fill pass uses the glyph's own edge value on
    // the same texture.
    const float outlineEdge = font.OutsetValue(outlineWidth, size);
    auto pass = [&](Color c, Vector2 offset, bool asOutline) {
        if (c.w <= 0.0f) return;
        for (const Font::GlyphQuad& g : glyphs) {
            UIQuad q = GlyphQuad(g, offset, asOutline ? outlineMargin : fillMargin, toScreen);
            q.edgeValue = asOutline ? outlineEdge : Font::EdgeValue;
            q.color = c;
            q.texture = texture;
            batch.Add(q);
        }
    };
    // Back to front, since later quads cover earlier ones. With an outline the shadow takes the
    // outline's wider shape, so that it matches the silhouette above it.
    pass(shadow, shadowOffset, outlined);
    if (outlined) pass(outline, Vector2(0.0f), true);
    pass(fill, Vector2(0.0f), false);
}
