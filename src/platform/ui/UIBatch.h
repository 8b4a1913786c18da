#pragma once
// The UI's vertex stream for one frame: graphics add quads in screen pixels with the
// parameters the UI shader needs to draw them (a vector shape evaluated as a signed
// distance, a sprite, or a text glyph or its outline), and consecutive quads share one draw
// while they sample the same textures. A draw binds a sprite texture and a glyph texture side by
// side, so text joins the draw of the sprites around it; shapes sample nothing and join any draw.

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

/// How the shader colours a quad; the numbers are the shader's.
enum class UIPrimitive { Rectangle = 0, RoundedRectangle = 1, Circle = 2, Ring = 3, Sprite = 4, Glyph = 5 };

/// How a fill amount cuts a shape or sprite; the numbers are the shader's.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

struct UIQuad {
    UIPrimitive primitive = UIPrimitive::Rectangle;
    /// Screen pixels: bottom-left, top-left, top-right, bottom-right of the quad.
    Vector2 corners[4];
    /// Shape coordinates at the corners (the element's own units, from the shape's centre).
    Vector2 local[4];
    /// Texture coordinates at the corners.
    Vector2 uv[4];
    /// Straight (not premultiplied) colour.
    Color color{1.0f};
    /// Half the shape's size, its corner radius and a ring's thickness, in shape units.
    Vector2 halfSize{0.0f};
    float cornerRadius = 0.0f;
    float thickness = 0.0f;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// A band of this colour and width along the shape's inside edge.
    Color borderColor{0.0f};
    float borderWidth = 0.0f;
    /// Shape units over which the edge fades (soft shadows); 0 draws a crisp anti-aliased edge.
    float blur = 0.0f;
    /// Lightens the top and darkens the bottom by this fraction.
    float gradient = 0.0f;
    /// Glyphs: the glyph's cell in the distance atlas (min u, min v, max u, max v) and the atlas
    /// value the drawn edge lies on (lower for an outline).
    Vector4 uvRect{0.0f};
    float edgeValue = 0.5f;
    /// GL texture sampled by sprites and glyphs; 0 for shapes.
    unsigned int texture = 0;

    /// Sets the corners from `quadRect` (element units) through `toScreen`, and the shape
    /// coordinates relative to `shapeCentre`.
    void Place(const Matrix4& toScreen, const Rect& quadRect, Vector2 shapeCentre);
};

struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Vector2 local;
    Color color;
    Vector4 shape;   // half size x, y, corner radius, thickness
    Vector4 style;   // primitive, fill method, fill amount, clockwise
    Vector4 extra;   // border colour, or a glyph's uv rect
    Vector4 extra2;  // border width, blur, gradient | a glyph's edge value
};

class UIBatch {
public:
    struct Draw {
        unsigned int texture = 0;       // the sprites'; 0 when the draw has none
        unsigned int glyphTexture = 0;  // the glyphs'; 0 when the draw has none
        size_t firstQuad = 0;
        size_t quadCount = 0;
    };

    void Add(const UIQuad& quad);
    void Clear();

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<Draw>& draws() const { return draws_; }
    size_t quadCount() const { return vertices_.size() / 4; }
    /// True when one of the quads is an opaque, square-cornered rectangle over the whole screen of
    /// `width` x `height` pixels: nothing drawn before the UI shows through it.
    bool CoversScreen(float width, float height) const;

private:
    std::vector<UIVertex> vertices_;
    std::vector<Draw> draws_;
};
