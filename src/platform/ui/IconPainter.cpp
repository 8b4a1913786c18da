/*
 * Rasterises icons into a square of premultiplied pixels. Each Fill samples a signed distance at
 * pixel centres, turns it into edge coverage and blends the shade over earlier fills, so the order
 * of calls is the stacking order. ToRgba then divides the alpha out again and packs bytes. The
 * functions in IconShapes supply distances in the same icon space.
 */
#include "platform/ui/IconPainter.h"

#include <cmath>

IconPainter::IconPainter(int size)
    : size_(size), premultiplied_(static_cast<size_t>(size * size), Vector4(0.0f)) {}

Vector2 IconPainter::IconPoint(int x, int y) const {
    const float s = static_cast<float>(size_);
    // The half step samples pixel centres: at size 4, x = 0 maps to -0.75 and x = 3 to 0.75.
    return {(static_cast<float>(x) + 0.5f) / s * 2.0f - 1.0f,
            (static_cast<float>(y) + 0.5f) / s * 2.0f - 1.0f};
}

void IconPainter::Fill(const Distance& distance, const Color& color) {
    Fill(distance, [&color](Vector2) { return color; });
}

void IconPainter::Fill(const Distance& distance, const Shade& shade) {
    // One pixel in icon units, as the icon space is 2 wide.
    const float pixel = 2.0f / static_cast<float>(size_);
    // Blocks whose centre is farther from the shape than their half diagonal are skipped: the
    // shapes' distances never overstate how far a point is.
    constexpr int Block = 8;
    // This comes to 7 pixels: 6 cover the block's half diagonal (about 5.7) and 1 leaves room for
    // the soft edge.
    const float reach = static_cast<float>(Block) * pixel * 0.75f + pixel;
    for (int by = 0; by < size_; by += Block) {
        for (int bx = 0; bx < size_; bx += Block) {
            const Vector2 centre = (IconPoint(bx, by) + IconPoint(bx + Block - 1, by + Block - 1)) * 0.5f;
            if (distance(centre) > reach) continue;
            for (int y = by; y < std::min(by + Block, size_); ++y) {
                for (int x = bx; x < std::min(bx + Block, size_); ++x)
                    Blend(x, y, distance, shade, pixel);
            }
        }
    }
}

void IconPainter::Blend(int x, int y, const Distance& distance, const Shade& shade, float pixel) {
    const Vector2 p = IconPoint(x, y);
    // Coverage is 0.5 on the outline and reaches 1 half a pixel inside and 0 half a pixel outside.
    const float coverage = Mathf::Clamp01(0.5f - distance(p) / pixel);
    if (coverage <= 0.0f) return;
    const Color c = shade(p);
    const float a = c.w * coverage;
    Vector4& dst = premultiplied_[static_cast<size_t>(y * size_ + x)];
    // Source-over in premultiplied form: alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1.
    dst = Vector4(Vector3(c) * a, a) + dst * (1.0f - a);
}

std::vector<uint8_t> IconPainter::ToRgba() const {
    std::vector<uint8_t> out;
    out.reserve(premultiplied_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    for (const Vector4& p : premultiplied_) {
        // Untouched pixels have alpha 0 and become transparent black instead of dividing by zero.
        const Vector3 straight = p.w > 0.0f ? Vector3(p) / p.w : Vector3(0.0f);
        out.push_back(byte(straight.x));
        out.push_back(byte(straight.y));
        out.push_back(byte(straight.z));
        out.push_back(byte(p.w));
    }
    return out;
}

namespace IconShapes {

float Circle(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Box(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius) {
    // q is measured from the corner of the box shrunk by cornerRadius. Outside, its positive part
    // gives the distance; inside, the larger negative component does. With half size (1, 1) and no
    // rounding, (4, 5) gives q = (3, 4) and distance 5, and the centre gives -1.
    const Vector2 q = glm::abs(p - centre) - halfSize + Vector2(cornerRadius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    // Clamping the projection to the ends gives the stroke round caps. The points a and b must
    // differ, since their squared distance is the divisor.
    const float h = Mathf::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - radius;
}

float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // Distances stay squared until the single root at the end. At least one corner is required.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge crossed by a ray going right from p, so an odd count means
        // inside, whichever way the corners wind. The half-open height test keeps a shared corner
        // from counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(Vector2 p, Vector2 centre, float outer, float inner, int points) {
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are half a tip apart: five points step by 36 degrees, alternating outer and
        // inner radius.
        const float angle = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back(centre + r * Vector2(std::cos(angle), std::sin(angle)));
    }
    return Polygon(p, corners);
}

float Heart(Vector2 p, Vector2 centre, float size) {
    // The classic two-lobed heart with its tip at the origin and its top near y = 1.
    Vector2 q = (p - centre) / size + Vector2(0.0f, 0.5f);
    // The heart is symmetric, so only its right half is evaluated.
    q.x = std::fabs(q.x);
    auto dot2 = [](Vector2 v) { return glm::dot(v, v); };
    float d;
    // Above the line x + y = 1 the nearest outline is the round lobe; below it, either the notch
    // at (0, 1) or the straight side along x = y, with points right of that side outside.
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(dot2(q - Vector2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    } else {
        d = std::sqrt(std::min(dot2(q - Vector2(0.0f, 1.0f)),
                               dot2(q - 0.5f * std::max(q.x + q.y, 0.0f) * Vector2(1.0f))));
        d *= q.x - q.y > 0.0f ? 1.0f : -1.0f;
    }
    // Distances were taken in units of `size`, so they are scaled back to icon units.
    return d * size;
}

Vector2 Rotate(Vector2 p, Vector2 centre, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d = p - centre;
    // Positive degrees turn counter-clockwise with y up: (1, 0) about the origin by 90 becomes (0,
    // 1).
    return centre + Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

}  // namespace IconShapes
