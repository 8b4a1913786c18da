/*
 * Lays out a string with the default font and turns each glyph into a world-space quad. The whole
 * text is measured first, because the anchor and the line indents depend on the block's size; each
 * line is then laid out again by itself and placed. Positions stay in layout pixels, y up, until
 * the last step scales them to metres and applies the transform.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/Transform.h"
#include "platform/render/Font.h"

REGISTER_COMPONENT(TextMesh, Field("text", &TextMesh::text), Field("characterSize", &TextMesh::characterSize),
                   Field("fontSize", &TextMesh::fontSize), Field("color", &TextMesh::color),
                   Field("anchor", &TextMesh::anchor), Field("alignment", &TextMesh::alignment));

namespace {

// The views point into `text`, which must outlive them. Empty lines are kept, so "a\n" gives "a"
// and "", and an empty string gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

Vector2 TextMesh::localSize() const {
    Vector2 extent(0.0f);
    Font::Default()->Layout(text, fontSize, &extent);
    return extent * characterSize * 0.1f;
}

// The material is this component's own, so the pointer lasts as long as the component; blend,
// queue, culling and atlas are set again on each call.
Material* TextMesh::streamMaterial() {
    material_.blend = BlendMode::Alpha;
    material_.renderQueue = Material::TransparentQueue;
    material_.cull = CullMode::Off;
    material_.SetTexture("_MainTex", Font::Default()->Texture());
    return &material_;
}

void TextMesh::BuildGeometry(const View&, StreamGeometry& out) {
    if (text.empty()) return;
    const Font& font = *Font::Default();
    Vector2 block(0.0f);
    font.Layout(text, fontSize, &block);
    // Relies on the order of TextAnchor: LowerCenter is 7, giving column 1 and row 2.
    const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
    // For a block 20 high with ascent 8, the first baseline lies at -8, 2 or 12 for upper, middle
    // or lower.
    const float ascent = font.Ascent(fontSize);
    // Offset of the first baseline from the anchor point, layout pixels.
    Vector2 origin(-block.x * 0.5f * static_cast<float>(column),
                   -ascent + block.y * 0.5f * static_cast<float>(row));

    const Matrix4& toWorld = transform()->localToWorldMatrix();
    const float metres = characterSize * 0.1f;
    // The zero w keeps the transform's translation out of the direction.
    const Vector3 normal = glm::normalize(Vector3(toWorld * Vector4(0.0f, 0.0f, -1.0f, 0.0f)));
    auto vertex = [&](float x, float y, const Vector2& uv) {
        Vector3 world = Vector3(toWorld * Vector4(x * metres, y * metres, 0.0f, 1.0f));
        return StreamVertex{world, normal, uv, color};
    };
    float baseline = 0.0f;
    for (std::string_view line : SplitLines(text)) {
        Vector2 lineExtent(0.0f);
        std::vector<Font::GlyphQuad> quads = font.Layout(line, fontSize, &lineExtent);
        float indent = (block.x - lineExtent.x) * 0.5f * static_cast<float>(alignment);
        for (const Font::GlyphQuad& q : quads) {
            float x0 = origin.x + indent + q.p0.x, x1 = origin.x + indent + q.p1.x;
            float y0 = origin.y + baseline + q.p0.y, y1 = origin.y + baseline + q.p1.y;
            out.AddQuad(vertex(x0, y0, q.uv0), vertex(x1, y0, {q.uv1.x, q.uv0.y}), vertex(x1, y1, q.uv1),
                        vertex(x0, y1, {q.uv0.x, q.uv1.y}));
        }
        baseline -= font.LineHeight(fontSize);
    }
}
