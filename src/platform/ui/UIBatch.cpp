#include "platform/ui/UIBatch.h"

void UIQuad::Place(const Matrix4& toScreen, const Rect& quadRect, Vector2 shapeCentre) {
    const Vector2 points[4] = {
        quadRect.min, {quadRect.min.x, quadRect.max.y}, quadRect.max, {quadRect.max.x, quadRect.min.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector2(toScreen * Vector4(points[i], 0.0f, 1.0f));
        local[i] = points[i] - shapeCentre;
    }
}

void UIBatch::Add(const UIQuad& q) {
    const bool textured = q.texture != 0;
    if (draws_.empty() || (textured && draws_.back().texture != 0 && draws_.back().texture != q.texture)) {
        draws_.push_back({q.texture, quadCount(), 0});
    }
    Draw& draw = draws_.back();
    if (textured) draw.texture = q.texture;
    ++draw.quadCount;

    const bool glyph = q.primitive == UIPrimitive::Glyph;
    const Vector4 shape(q.halfSize, q.cornerRadius, q.thickness);
    const Vector4 style(static_cast<float>(q.primitive), static_cast<float>(q.fillMethod), q.fillAmount,
                        q.fillClockwise ? 1.0f : 0.0f);
    const Vector4 extra = glyph ? q.uvRect : q.borderColor;
    const Vector4 extra2 =
        glyph ? Vector4(q.edgeValue, 0.0f, 0.0f, 0.0f) : Vector4(q.borderWidth, q.blur, q.gradient, 0.0f);
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({q.corners[i], q.uv[i], q.local[i], q.color, shape, style, extra, extra2});
    }
}

void UIBatch::Clear() {
    vertices_.clear();
    draws_.clear();
}
