// The game's icons: coin, key and unlit key, burst, heart, chest, lock, star in colour; play, gear,
// sound, vibrate, privacy and close in white, to be tinted by the Image's colour; the hand that
// shows a drag, and the slash laid over the icon of a setting switched off.

#include "platform/ui/IconLibrary.h"
#include "platform/ui/IconPainter.h"

namespace {

using namespace IconShapes;

// Splits 0xRRGGBB into channels of 0..1: in 0xF2A93B the red byte is 0xF2 = 242, and 242 / 255 is
// about 0.95.
Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

/// A top-to-bottom gradient between y = +1 and y = -1.
IconPainter::Shade Vertical(Color top, Color bottom) {
    // Maps y from -1..1 to 0..1, so y = 0.5 gives 0.75, three quarters of the top colour. The
    // gradient spans the whole icon and not the shape, so a small shape shows only the shades at
    // its own height.
    return [top, bottom](Vector2 p) { return glm::mix(bottom, top, Mathf::Clamp01(p.y * 0.5f + 0.5f)); };
}

/// Fills a shape with a dark outline around it, the way the game's icons read on any background.
void Outlined(IconPainter& painter, const IconPainter::Distance& shape, float outline, Color outlineColor,
              const IconPainter::Shade& shade) {
    // A shape is a distance, negative inside, so subtracting the outline moves its edge outward by
    // that much. The grown shape goes down first and the shape itself then covers all but the rim.
    // The lambda holds the shape by reference and must not outlive this call.
    painter.Fill([&shape, outline](Vector2 p) { return shape(p) - outline; }, outlineColor);
    painter.Fill(shape, shade);
}

void Coin(IconPainter& painter) {
    const Vector2 o(0.0f);
    painter.Fill([o](Vector2 p) { return Circle(p, o, 0.96f); }, Vertical(Hex(0xF2A93B), Hex(0xC07012)));
    // Smaller than the disc below it, which stays visible as a rim from 0.80 to 0.96.
    painter.Fill([o](Vector2 p) { return Circle(p, o, 0.80f); }, Vertical(Hex(0xFFE27A), Hex(0xFFB020)));
    painter.Fill([o](Vector2 p) { return Subtract(Circle(p, o, 0.70f), Circle(p, o, 0.64f)); },
                 Hex(0xE39A1C, 0.8f));
    // The same star is painted twice, the dark one 0.05 lower, so it shows beneath the light one
    // as a shadow. Subtracting 0.02 rounds the points.
    painter.Fill([](Vector2 p) { return Star(p, {0.0f, -0.06f}, 0.42f, 0.19f, 5) - 0.02f; }, Hex(0xD98A12));
    painter.Fill([](Vector2 p) { return Star(p, {0.0f, -0.01f}, 0.42f, 0.19f, 5) - 0.02f; }, Hex(0xFFF4C4));
    // A soft crescent of light along the upper left of the face.
    painter.Fill(
        [o](Vector2 p) {
            // The face minus a copy of itself shifted right and down leaves a sliver opposite the
            // shift, about 0.16 wide at its thickest, the length of (0.1, -0.12).
            return Subtract(Circle(p, o, 0.80f), Circle(p, {0.1f, -0.12f}, 0.80f));
        },
        Hex(0xFFFFFF, 0.35f));
}

float KeyShape(Vector2 p) {
    // The key is laid out flat, head to the left and teeth down. Turning the sample point instead
    // of the parts tilts all of them together.
    const Vector2 q = Rotate(p, Vector2(0.0f), 45.0f);
    const float head = Subtract(Circle(q, {-0.5f, 0.0f}, 0.36f), Circle(q, {-0.5f, 0.0f}, 0.15f));
    // Starts at x = 0.2 - 0.5 = -0.3, inside the head's band, which runs from -0.35 to -0.14 on
    // this side. The two join without the shaft reaching into the hole.
    const float shaft = Box(q, {0.2f, 0.0f}, {0.5f, 0.11f}, 0.05f);
    const float teeth =
        Union(Box(q, {0.48f, -0.2f}, {0.08f, 0.14f}, 0.03f), Box(q, {0.68f, -0.17f}, {0.07f, 0.11f}, 0.03f));
    return Union(Union(head, shaft), teeth);
}

void Key(IconPainter& painter) {
    Outlined(painter, KeyShape, 0.06f, Hex(0xA86200), Vertical(Hex(0xFFE070), Hex(0xF2A31B)));
}

/// A key not held: the key's shape in soft slate, so the empty slots still read as keys.
void KeyOff(IconPainter& painter) {
    Outlined(painter, KeyShape, 0.06f, Hex(0x7D879C, 0.9f), Vertical(Hex(0xD9DEE8), Hex(0xB3BBCB)));
}

/// Soft rays of light around a bright centre, behind a prize just revealed.
void Burst(IconPainter& painter) {
    const Vector2 o(0.0f);
    const std::vector<Vector2> ray{{-0.09f, 0.0f}, {0.0f, 0.98f}, {0.09f, 0.0f}};
    painter.Fill(
        [o, &ray](Vector2 p) {
            float d = Circle(p, o, 0.42f);
            // One ray is modelled pointing up and repeated: 12 steps of 30 degrees close the
            // circle.
            for (int k = 0; k < 12; ++k)
                d = Union(d, Polygon(Rotate(p, o, 30.0f * static_cast<float>(k)), ray));
            return d;
        },
        Hex(0xFFE27A, 0.75f));
    painter.Fill([o](Vector2 p) { return Circle(p, o, 0.5f); }, Hex(0xFFF6D0, 0.9f));
}

void Heart(IconPainter& painter) {
    // The qualified name is needed: within this namespace a plain Heart finds the painter
    // function, which hides the shape of the same name.
    auto shape = [](Vector2 p) { return IconShapes::Heart(p, {0.0f, -0.04f}, 1.42f); };
    Outlined(painter, shape, 0.06f, Hex(0xA3102B), Vertical(Hex(0xFF7A8E), Hex(0xE5213F)));
    painter.Fill([](Vector2 p) { return Circle(p, {-0.4f, 0.38f}, 0.13f); }, Hex(0xFFFFFF, 0.55f));
}

void Chest(IconPainter& painter) {
    auto body = [](Vector2 p) { return Box(p, {0.0f, -0.36f}, {0.86f, 0.46f}, 0.08f); };
    // The lid starts at 0.34 - 0.32 = 0.02 and the body ends at -0.36 + 0.46 = 0.10. This overlap
    // keeps a gap from opening between them.
    auto lid = [](Vector2 p) { return Box(p, {0.0f, 0.34f}, {0.86f, 0.32f}, 0.22f); };
    auto whole = [=](Vector2 p) { return Union(body(p), lid(p)); };
    // One outline for the union: outlining body and lid separately would draw a rim across the
    // joint. They are filled one by one below because each has its own gradient.
    painter.Fill([=](Vector2 p) { return whole(p) - 0.06f; }, Hex(0x5A2C0E));
    painter.Fill(body, Vertical(Hex(0xC9793D), Hex(0x7E4019)));
    painter.Fill(lid, Vertical(Hex(0xE8954E), Hex(0xA85C26)));
    // The dark seam covers the lid's lower edge at 0.02, so it has to come after both fills.
    painter.Fill([](Vector2 p) { return Box(p, {0.0f, 0.05f}, {0.87f, 0.035f}); }, Hex(0x5A2C0E));
    for (float x : {-0.56f, 0.56f}) {
        painter.Fill(
            [=](Vector2 p) {
                // The straps are taller than the chest, and the intersection trims them to its
                // silhouette, rounded corners included.
                return Intersect(Box(p, {x, 0.0f}, {0.1f, 0.9f}), whole(p));
            },
            Vertical(Hex(0xFFE07A), Hex(0xE0A020)));
    }
    // Painted after the seam and the straps, so the clasp lies over the joint.
    Outlined(
        painter,
        [](Vector2 p) {
            return Box(p, {0.0f, 0.02f}, {0.17f, 0.22f}, 0.05f);
        },
        0.04f, Hex(0x8A5A00), Vertical(Hex(0xFFE27A), Hex(0xF0B030)));
    painter.Fill(
        [](Vector2 p) {
            return Union(Circle(p, {0.0f, 0.07f}, 0.055f), Box(p, {0.0f, -0.03f}, {0.025f, 0.08f}));
        },
        Hex(0x4A2A00));
}

void Lock(IconPainter& painter) {
    auto shackle = [](Vector2 p) {
        // The corner radius equals the half width in both boxes, which makes the top a half
        // circle. Taking the inner box from the outer leaves legs 0.44 - 0.25 = 0.19 wide.
        const float arch = Subtract(Box(p, {0.0f, 0.28f}, {0.44f, 0.56f}, 0.44f),
                                    Box(p, {0.0f, 0.28f}, {0.25f, 0.38f}, 0.25f));
        // The second term is negative above y = -0.1, so only the upper part of the loop is kept.
        // The cut ends hide behind the lock's body, which reaches up to -0.4 + 0.5 = 0.1 and is
        // painted afterwards.
        return Intersect(arch, -p.y - 0.1f);
    };
    Outlined(painter, shackle, 0.05f, Hex(0x455A64), Vertical(Hex(0xECEFF1), Hex(0x90A4AE)));
    Outlined(
        painter,
        [](Vector2 p) {
            return Box(p, {0.0f, -0.4f}, {0.68f, 0.5f}, 0.14f);
        },
        0.06f, Hex(0xA05A00), Vertical(Hex(0xFFD54F), Hex(0xF59E0B)));
    painter.Fill(
        [](Vector2 p) {
            return Union(Circle(p, {0.0f, -0.3f}, 0.12f), Box(p, {0.0f, -0.52f}, {0.05f, 0.16f}, 0.03f));
        },
        Hex(0x6D3A00));
}

void StarIcon(IconPainter& painter) {
    Outlined(
        painter,
        [](Vector2 p) {
            // Subtracting 0.05 grows the star slightly and rounds its points.
            return Star(p, {0.0f, -0.04f}, 0.9f, 0.42f, 5) - 0.05f;
        },
        0.05f, Hex(0xB86E00), Vertical(Hex(0xFFE77A), Hex(0xFFB020)));
}

void Play(IconPainter& painter) {
    const std::vector<Vector2> corners{{-0.36f, 0.56f}, {0.62f, 0.0f}, {-0.36f, -0.56f}};
    // Growing the triangle by 0.14 rounds its corners and moves the left edge from -0.36 to -0.5;
    // the corners are set in to leave room for that.
    painter.Fill([&corners](Vector2 p) { return Polygon(p, corners) - 0.14f; }, Hex(0xFFFFFF));
}

void Gear(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            float d = Circle(p, Vector2(0.0f), 0.64f);
            for (int k = 0; k < 8; ++k) {
                // A tooth is modelled at the top, from 0.58 to 0.94, and repeated every 45
                // degrees. Its foot lies inside the 0.64 disc, so no gap shows.
                const Vector2 q = Rotate(p, Vector2(0.0f), -45.0f * static_cast<float>(k));
                d = Union(d, Box(q, {0.0f, 0.76f}, {0.17f, 0.18f}, 0.05f));
            }
            // The hole is cut last, from disc and teeth together.
            return Subtract(d, Circle(p, Vector2(0.0f), 0.27f));
        },
        Hex(0xFFFFFF));
}

void Sound(IconPainter& painter) {
    const std::vector<Vector2> cone{{-0.5f, 0.24f}, {-0.08f, 0.62f}, {-0.08f, -0.62f}, {-0.5f, -0.24f}};
    painter.Fill(
        [&cone](Vector2 p) {
            return Union(Box(p, {-0.6f, 0.0f}, {0.16f, 0.24f}, 0.05f), Polygon(p, cone) - 0.03f);
        },
        Hex(0xFFFFFF));
    // A wedge opening to the right from the centre of the waves. It cuts each full ring down to an
    // arc, and it reaches x = 1, past the outer ring's edge at -0.08 + 0.72 = 0.64.
    const std::vector<Vector2> wedge{{-0.08f, 0.0f}, {1.0f, 0.95f}, {1.0f, -0.95f}};
    for (float r : {0.36f, 0.64f}) {
        painter.Fill(
            [&wedge, r](Vector2 p) {
                const Vector2 c(-0.08f, 0.0f);
                return Intersect(Subtract(Circle(p, c, r + 0.08f), Circle(p, c, r - 0.08f)),
                                 Polygon(p, wedge));
            },
            Hex(0xFFFFFF));
    }
}

void Vibrate(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            // The cut-out sits 0.04 above centre, so the frame is thicker below (0.22) than above
            // (0.14).
            return Subtract(Box(p, Vector2(0.0f), {0.34f, 0.64f}, 0.12f),
                            Box(p, {0.0f, 0.04f}, {0.22f, 0.46f}, 0.03f));
        },
        Hex(0xFFFFFF));
    painter.Fill([](Vector2 p) { return Circle(p, {0.0f, -0.53f}, 0.05f); }, Hex(0xFFFFFF));
    // The sign mirrors the bars to both sides; the outer bar is shorter than the inner one, so the
    // pair fades outward.
    for (float side : {-1.0f, 1.0f}) {
        painter.Fill(
            [side](Vector2 p) {
                return Union(Segment(p, {side * 0.55f, 0.32f}, {side * 0.55f, -0.32f}, 0.06f),
                             Segment(p, {side * 0.78f, 0.18f}, {side * 0.78f, -0.18f}, 0.06f));
            },
            Hex(0xFFFFFF));
    }
}

/// A shield with a tick cut out of it.
void Privacy(IconPainter& painter) {
    const std::vector<Vector2> shield{{-0.68f, 0.6f}, {0.0f, 0.9f},  {0.68f, 0.6f},
                                      {0.6f, -0.12f}, {0.0f, -0.9f}, {-0.6f, -0.12f}};
    painter.Fill(
        [&shield](Vector2 p) {
            // Both strokes share the point (-0.07, -0.24), which joins them into one tick.
            // Subtracted and not painted, it lets the background through whatever the tint.
            const float tick = Union(Segment(p, {-0.3f, 0.02f}, {-0.07f, -0.24f}, 0.1f),
                                     Segment(p, {-0.07f, -0.24f}, {0.34f, 0.3f}, 0.1f));
            return Subtract(Polygon(p, shield) - 0.04f, tick);
        },
        Hex(0xFFFFFF));
}

void Close(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            return Union(Segment(p, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0.14f),
                         Segment(p, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.14f));
        },
        Hex(0xFFFFFF));
}

/// A hand pointing up with its index finger, white with a dark edge so it reads over the road.
float HandShape(Vector2 p) {
    const float finger = Box(p, {-0.12f, 0.34f}, {0.13f, 0.52f}, 0.13f);
    // The palm's top is at -0.32 + 0.4 = 0.08. The finger starts at -0.18, well inside it, and the
    // two circles rise to 0.16 as the folded fingers.
    float knuckles = Box(p, {0.08f, -0.32f}, {0.42f, 0.4f}, 0.2f);
    for (float x : {0.16f, 0.4f})
        knuckles = Union(knuckles, Circle(p, {x, 0.02f}, 0.14f));
    const float thumb = Segment(p, {-0.3f, -0.18f}, {-0.52f, 0.08f}, 0.13f);
    const float cuff = Box(p, {0.08f, -0.8f}, {0.34f, 0.12f}, 0.05f);
    return Union(Union(finger, knuckles), Union(thumb, cuff));
}

void Hand(IconPainter& painter) {
    Outlined(painter, HandShape, 0.07f, Hex(0x2B2E6B), Vertical(Hex(0xFFFFFF), Hex(0xE4E8F2)));
}

/// A bar from top left to bottom right, dark with a white edge, so a crossed-out icon reads as off
/// by its shape on any colour and to any eye.
void Slash(IconPainter& painter) {
    const auto bar = [](Vector2 p) { return Segment(p, {-0.78f, 0.78f}, {0.78f, -0.78f}, 0.1f); };
    // Outlined wants a shade, so the flat colour is wrapped in one that ignores the point.
    Outlined(painter, bar, 0.08f, Hex(0xFFFFFF), [](Vector2) { return Hex(0x2B2E6B); });
}

// Evaluated during static initialisation, which registers the icons without an explicit call, so
// Register has to work that early. The && chain stops at the first false, and the names after it
// would stay unregistered.
const bool registered [[maybe_unused]] =
    IconLibrary::Register("coin", Coin) && IconLibrary::Register("key", Key) &&
    IconLibrary::Register("keyoff", KeyOff) && IconLibrary::Register("burst", Burst) &&
    IconLibrary::Register("heart", Heart) && IconLibrary::Register("chest", Chest) &&
    IconLibrary::Register("lock", Lock) && IconLibrary::Register("star", StarIcon) &&
    IconLibrary::Register("play", Play) && IconLibrary::Register("gear", Gear) &&
    IconLibrary::Register("sound", Sound) && IconLibrary::Register("vibrate", Vibrate) &&
    IconLibrary::Register("privacy", Privacy) && IconLibrary::Register("close", Close) &&
    IconLibrary::Register("hand", Hand) && IconLibrary::Register("slash", Slash);

}  // namespace
