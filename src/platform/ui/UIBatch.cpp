/*
 * Packs UI quads into a flat vertex stream, four vertices per quad, with a list of draws covering
 * consecutive runs of quads. Add appends a quad and decides whether the last draw can take it.
 * CoversScreen reads the packed vertices back, so it depends on the field layout Add writes.
 */
#include "platform/ui/UIBatch.h"

#include <algorithm>

void UIQuad::Place(const Matrix4& toScreen, const Rect& quadRect, Vector2 shapeCentre) {
    const Vector2 points[4] = {
        quadRect.min, {quadRect.min.x, quadRect.max.y}, quadRect.max, {quadRect.max.x, quadRect.min.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector2(toScreen * Vector4(points[i], 0.0f, 1.0f));
        // Left untransformed, so turning or scaling the quad on screen does not change the units
        // the shader measures distances in.
        local[i] = points[i] - shapeCentre;
    }
}

void UIBatch::Add(const UIQuad& q) {
    const bool glyph = q.primitive == UIPrimitive::Glyph;
    auto slot = [glyph](Draw& draw) -> unsigned int& { return glyph ? draw.glyphTexture : draw.texture; };
    // A new draw starts when this quad's own slot already holds another texture. Sprite 5, glyph
    // 9, sprite 5 share one draw; a sprite 7 after them opens a second.
    if (draws_.empty() || (q.texture != 0 && slot(draws_.back()) != 0 && slot(draws_.back()) != q.texture))
        draws_.push_back({0, 0, quadCount(), 0});
    Draw& draw = draws_.back();
    if (q.texture != 0) slot(draw) = q.texture;
    ++draw.quadCount;

    const Vector4 shape(q.halfSize, q.cornerRadius, q.thickness);
    const Vector4 style(static_cast<float>(q.primitive), static_cast<float>(q.fillMethod), q.fillAmount,
                        q.fillClockwise ? 1.0f : 0.0f);
    const Vector4 extra = glyph ? q.uvRect : q.borderColor;
    const Vector4 extra2 =
        glyph ? Vector4(q.edgeValue, 0.0f, 0.0f, 0.0f) : Vector4(q.borderWidth, q.blur, q.gradient, 0.0f);
    // Must follow the draw bookkeeping: quadCount() comes from the vertex count, and a new draw's
    // firstQuad has to be this quad's index.
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({q.corners[i], q.uv[i], q.local[i], q.color, shape, style, extra, extra2});
    }
}

namespace {

/// A quad the shader fills solid to its edges: a plain rectangle, or a rounded one without its
/// rounding, with no fill cut, no soft edge and no see-through colour or border.
bool Opaque(const UIVertex& v) {
    const auto primitive = static_cast<UIPrimitive>(static_cast<int>(v.style.x + 0.5f));
    const bool square = primitive == UIPrimitive::Rectangle ||
                        (primitive == UIPrimitive::RoundedRectangle && v.shape.z <= 0.0f);
    const bool uncut =
        static_cast<int>(v.style.y + 0.5f) == static_cast<int>(FillMethod::None) || v.style.z >= 1.0f;
    // With a border present, its alpha (extra.w) must be full. Glyphs keep other data in these
    // slots, but `square` already rules them out.
    const bool noBorder = v.extra2.x <= 0.0f || v.extra.w >= 1.0f;
    return square && uncut && noBorder && v.extra2.y <= 0.0f && v.color.w >= 1.0f;
}

}  // namespace

bool UIBatch::CoversScreen(float width, float height) const {
    for (size_t first = 0; first + 3 < vertices_.size(); first += 4) {
        if (!Opaque(vertices_[first])) continue;
        // Corners in Place()'s order; a turned quad has no two sharing both x and y lines.
        const Vector2 bl = vertices_[first].position, tl = vertices_[first + 1].position,
                      tr = vertices_[first + 2].position, br = vertices_[first + 3].position;
        const bool upright = bl.x == tl.x && tr.x == br.x && bl.y == br.y && tl.y == tr.y;
        const float left = std::min(bl.x, tr.x), right = std::max(bl.x, tr.x);
        const float bottom = std::min(bl.y, tr.y), top = std::max(bl.y, tr.y);
        // One quad has to cover the screen alone; two opaque halves side by side do not count.
        if (upright && left <= 0.0f && bottom <= 0.0f && right >= width && top >= height) return true;
    }
    return false;
}

void UIBatch::Clear() {
    vertices_.clear();
    draws_.clear();
}
