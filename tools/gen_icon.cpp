// Build-time tool: paints the game's application icon from its own vector shapes, the ring of parts
// the player rolls with the coin icon inside it, over the sky, and writes it as a PNG.
//   gen_icon <output file> <size in pixels>
// The build runs it into <build>/ringroll.png, which the install lays out for desktop menus.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/PngImage.h"
#include "platform/ui/IconLibrary.h"
#include "platform/ui/IconPainter.h"

namespace {

using namespace IconShapes;

Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

constexpr int kParts = 12;
constexpr float kRingOuter = 0.9f;
constexpr float kRingInner = 0.62f;

/// One part of the ring: a slice of the annulus, with a gap to its neighbours.
float Part(Vector2 p, int index) {
    const float step = 360.0f / kParts;
    const Vector2 q = Rotate(p, Vector2(0.0f), -step * static_cast<float>(index));
    const float half = glm::radians(step * 0.5f);
    const std::vector<Vector2> wedge{{0.0f, 0.0f},
                                     {2.0f * std::sin(-half), 2.0f * std::cos(half)},
                                     {2.0f * std::sin(half), 2.0f * std::cos(half)}};
    const float annulus =
        Subtract(Circle(q, Vector2(0.0f), kRingOuter), Circle(q, Vector2(0.0f), kRingInner));
    return Intersect(annulus, Polygon(q, wedge) + 0.035f);
}

void PaintBackground(IconPainter& painter) {
    painter.Fill([](Vector2 p) { return Box(p, Vector2(0.0f), Vector2(2.0f)); },
                 [](Vector2 p) { return glm::mix(Hex(0xFFC9A8), Hex(0x7EC8FF), p.y * 0.5f + 0.5f); });
}

void PaintRing(IconPainter& painter) {
    const uint32_t colours[] = {0xFF8A3D, 0xFF6FB5, 0x3F86FF, 0x2EF58A};
    for (int i = 0; i < kParts; ++i) {
        painter.Fill([i](Vector2 p) { return Part(p, i) - 0.03f; }, Hex(0x5A2C0E));
        // Each part is lit from above, as the game's light falls on the ring.
        const Color lit = Hex(colours[i % 4]);
        const Color shaded(Vector3(lit) * 0.7f, 1.0f);
        painter.Fill([i](Vector2 p) { return Part(p, i); },
                     [lit, shaded](Vector2 p) { return glm::mix(shaded, lit, p.y * 0.5f + 0.5f); });
    }
}

/// Lays the straight-alpha `icon` (rows bottom-up, `iconSize` square) over the middle of `rgba`.
void Overlay(std::vector<uint8_t>& rgba, int size, const std::vector<uint8_t>& icon, int iconSize) {
    const int offset = (size - iconSize) / 2;
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            const uint8_t* src = &icon[(static_cast<size_t>(y) * iconSize + x) * 4];
            uint8_t* dst = &rgba[(static_cast<size_t>(y + offset) * size + x + offset) * 4];
            const float alpha = src[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<uint8_t>(std::lround(src[c] * alpha + dst[c] * (1.0f - alpha)));
        }
    }
}

std::vector<uint8_t> TopDown(const std::vector<uint8_t>& bottomUp, int size) {
    std::vector<uint8_t> rows(bottomUp.size());
    const size_t stride = static_cast<size_t>(size) * 4;
    for (int y = 0; y < size; ++y)
        std::copy_n(&bottomUp[y * stride], stride, &rows[(size - 1 - y) * stride]);
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_icon <output file> <size>\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "gen_icon: size %s is not between 16 and 4096\n", argv[2]);
        return 2;
    }
    IconPainter painter(size);
    PaintBackground(painter);
    PaintRing(painter);
    std::vector<uint8_t> rgba = painter.ToRgba();
    const int coinSize = size * 52 / 100;
    Overlay(rgba, size, *IconLibrary::Paint("coin", coinSize), coinSize);

    const std::filesystem::path output(argv[1]);
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    std::string error;
    if (!PngImage::Write(output.string(), size, size, TopDown(rgba, size), error)) {
        std::fprintf(stderr, "gen_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
