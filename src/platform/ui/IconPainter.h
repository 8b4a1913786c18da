#pragma once
// A tiny vector painter for the built-in icons: shapes are signed-distance functions over
// icon space ([-1, 1] on both axes, y up), filled in order with anti-aliased edges and
// composited over what is already there. The result is straight-alpha RGBA, rows bottom-up.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

class IconPainter {
public:
    using Distance = std::function<float(Vector2)>;
    using Shade = std::function<Color(Vector2)>;

    explicit IconPainter(int size);

    /// Paints `color` where `distance` is negative.
    void Fill(const Distance& distance, const Color& color);
    /// Paints the colour `shade` gives at each point where `distance` is negative.
    void Fill(const Distance& distance, const Shade& shade);

    std::vector<uint8_t> ToRgba() const;

private:
    Vector2 IconPoint(int x, int y) const;
    void Blend(int x, int y, const Distance& distance, const Shade& shade, float pixel);

    int size_;
    std::vector<Vector4> premultiplied_;
};

/// Signed distances (negative inside) of the shapes icons are built from.
namespace IconShapes {

float Circle(Vector2 p, Vector2 centre, float radius);
float Box(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius = 0.0f);
/// A stroke of `radius` around the segment a-b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float radius);
float Polygon(Vector2 p, const std::vector<Vector2>& corners);
/// A star with `points` tips between the inner and outer radius, one tip straight up.
float Star(Vector2 p, Vector2 centre, float outer, float inner, int points);
float Heart(Vector2 p, Vector2 centre, float size);
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
/// `p` turned by `degrees` about `centre` (to evaluate a shape turned the other way).
Vector2 Rotate(Vector2 p, Vector2 centre, float degrees);

}  // namespace IconShapes
