// Draws a small UI test screen (title, counters, a radial gauge half full, a slider, a play
// button and icons painted from the engine's shapes) over the 3D test scene at phone and tablet sizes, checks
// pixels where the look matters and leaves the frames in /tmp/ui_phone.png and /tmp/ui_tablet.png.

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Input.h"
#include "platform/render/RenderTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/IconLibrary.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRenderer.h"

namespace {

using render_test::Distance;
using render_test::Rgb;
using render_test::ToRgb;

const Color ButtonColor{0.20f, 0.78f, 0.35f, 1.0f};
const Color GaugeFill{1.0f, 0.62f, 0.10f, 1.0f};
const Color GaugeBack{0.10f, 0.12f, 0.25f, 0.85f};
const Color SliderFill{0.25f, 0.70f, 1.0f, 1.0f};
const Color SliderTrack{0.08f, 0.10f, 0.22f, 0.8f};

// The screen's icons, painted here from the engine's shapes: a test of the engine draws none of the
// game's art.
void Disc(IconPainter& painter) {
    painter.Fill([](Vector2 p) { return IconShapes::Circle(p, Vector2(0.0f), 0.9f); },
                 Color(1.0f, 0.75f, 0.2f, 1.0f));
    painter.Fill([](Vector2 p) { return IconShapes::Circle(p, Vector2(0.0f), 0.6f); },
                 Color(1.0f, 0.9f, 0.5f, 1.0f));
}
void Bar(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            return IconShapes::Box(p, Vector2(0.0f), {0.85f, 0.3f}, 0.15f);
        },
        Color(0.95f, 0.8f, 0.3f, 1.0f));
}
void Star(IconPainter& painter) {
    painter.Fill([](Vector2 p) { return IconShapes::Star(p, Vector2(0.0f), 0.95f, 0.42f, 5); },
                 Color(1.0f, 0.85f, 0.25f, 1.0f));
}
void Heart(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            return IconShapes::Heart(p, {0.0f, -0.04f}, 1.4f);
        },
        Color(0.9f, 0.15f, 0.25f, 1.0f));
}
void Arrow(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            return IconShapes::Polygon(p, {{-0.6f, -0.8f}, {0.8f, 0.0f}, {-0.6f, 0.8f}});
        },
        Color(1.0f));
}
void Cross(IconPainter& painter) {
    painter.Fill(
        [](Vector2 p) {
            return IconShapes::Union(IconShapes::Segment(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.16f),
                                     IconShapes::Segment(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.16f));
        },
        Color(1.0f));
}

/// The test's icons by name; the white ones are tinted where they are shown.
const struct {
    const char* name;
    IconLibrary::Painting paint;
    bool white;
} TestIcons[] = {{"test-disc", Disc, false},   {"test-bar", Bar, false},    {"test-star", Star, false},
                 {"test-heart", Heart, false}, {"test-arrow", Arrow, true}, {"test-cross", Cross, true}};

/// The test's icons as sprites, painted as the build paints the game's.
void AddTestIcons() {
    constexpr int Pixels = 256;
    for (const auto& icon : TestIcons) {
        IconPainter painter(Pixels);
        icon.paint(painter);
        Sprite::Add(icon.name, Pixels, Pixels, painter.ToRgba());
    }
}

/// The UI under test, built in code the way a screen template lays it out.
struct TestScreen {
    GameObject* title = nullptr;
    GameObject* gauge = nullptr;
    GameObject* slider = nullptr;
    GameObject* button = nullptr;
};

class ScreenBuilder {
public:
    explicit ScreenBuilder(Scene& scene) : scene_(scene) {}

    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                        Vector2 position = Vector2(0.0f)) {
        GameObject* object = scene_.CreateGameObject(name, parent->transform());
        auto* rt = object->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return object;
    }
    GameObject* Stretch(const std::string& name, GameObject* parent) {
        GameObject* object = Element(name, parent, {0.5f, 0.5f}, {0, 0});
        auto* rt = object->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        return object;
    }
    Image* Shape(GameObject* object, ImageShape shape, Color color) {
        auto* image = object->AddComponent<Image>();
        image->shape = shape;
        image->color = color;
        return image;
    }
    Image* Icon(GameObject* object, const std::string& sprite) {
        auto* image = Shape(object, ImageShape::Sprite, Color(1.0f));
        image->sprite = Sprite::Find(sprite);
        image->preserveAspect = true;
        return image;
    }
    Text* Label(GameObject* object, const std::string& text, float size) {
        auto* label = object->AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->outlineWidth = size * 0.07f;
        label->outlineColor = Color(0.12f, 0.10f, 0.30f, 1.0f);
        label->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
        label->shadowOffset = {0.0f, -size * 0.08f};
        return label;
    }

    TestScreen Build(float match) {
        TestScreen out;
        GameObject* root = scene_.CreateGameObject("UI");
        root->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        root->AddComponent<Canvas>();

        // Top bar: coins on the left, keys on the right.
        GameObject* coins = Element("Coins", root, {0, 1}, {300, 110}, {40, -60});
        Shape(coins, ImageShape::RoundedRectangle, Color(0.0f, 0.0f, 0.0f, 0.35f))->cornerRadius = 55;
        Icon(Element("CoinIcon", coins, {0, 0.5f}, {96, 96}, {8, 0}), "test-disc");
        Label(Element("CoinText", coins, {1, 0.5f}, {180, 100}, {-20, 0}), "1250", 60)->alignment =
            TextAnchor::MiddleRight;
        GameObject* keys = Element("Keys", root, {1, 1}, {300, 110}, {-40, -60});
        Shape(keys, ImageShape::RoundedRectangle, Color(0.0f, 0.0f, 0.0f, 0.35f))->cornerRadius = 55;
        for (int i = 0; i < 3; ++i) {
            Image* key = Icon(Element("Key", keys, {0, 0.5f}, {90, 90}, {15.0f + 92.0f * i, 0}), "test-bar");
            if (i == 2) key->color = Color(0.2f, 0.2f, 0.3f, 0.6f);
        }

        out.title = Element("Title", root, {0.5f, 1}, {1000, 200}, {0, -250});
        Text* title = Label(out.title, "LEVEL 12", 130);
        title->outlineWidth = 10;

        // The radial gauge: a dark disc, the fill cut to half from the top, a heart over it.
        out.gauge = Element("Gauge", root, {0.5f, 0.5f}, {360, 360}, {0, 330});
        Image* back = Shape(out.gauge, ImageShape::Circle, GaugeBack);
        back->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
        GameObject* fillObject = Stretch("Fill", out.gauge);
        Image* fill = Shape(fillObject, ImageShape::Ring, GaugeFill);
        fill->thickness = 60;
        fill->fillMethod = FillMethod::Radial360;
        fill->SetFillAmount(0.5f);
        Shape(Stretch("Rim", out.gauge), ImageShape::Ring, Color(1.0f))->thickness = 8;
        Icon(Element("Heart", out.gauge, {0.5f, 0.5f}, {170, 170}), "test-heart");

        // The slider: a rounded track, its fill at a quarter and a round handle.
        out.slider = Element("Slider", root, {0.5f, 0.5f}, {760, 56}, {0, -60});
        Shape(out.slider, ImageShape::RoundedRectangle, SliderTrack)->cornerRadius = 28;
        GameObject* fillArea = Stretch("FillArea", out.slider);
        GameObject* sliderFill = Stretch("Fill", fillArea);
        Image* fillImage = Shape(sliderFill, ImageShape::RoundedRectangle, SliderFill);
        fillImage->cornerRadius = 28;
        fillImage->gradient = 0.3f;
        GameObject* handle = Element("Handle", fillArea, {0, 0.5f}, {96, 96});
        handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        Image* knob = Shape(handle, ImageShape::Circle, Color(1.0f));
        knob->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.4f);
        knob->shadowOffset = {0, -6};
        auto* slider = out.slider->AddComponent<Slider>();
        slider->fillRect = sliderFill->GetComponent<RectTransform>();
        slider->handleRect = handle->GetComponent<RectTransform>();
        slider->SetValue(0.25f);

        // The play button: raised, rounded, with a soft shadow, an icon and a label.
        out.button = Element("PlayButton", root, {0.5f, 0}, {620, 190}, {0, 420});
        Image* face = Shape(out.button, ImageShape::RoundedRectangle, ButtonColor);
        face->cornerRadius = 60;
        face->gradient = 0.35f;
        face->outlineColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
        face->outlineWidth = 7;
        face->shadowColor = Color(0.0f, 0.15f, 0.05f, 0.45f);
        face->shadowOffset = {0, -14};
        face->shadowSoftness = 18;
        out.button->AddComponent<Button>();
        Icon(Element("PlayIcon", out.button, {0, 0.5f}, {100, 100}, {60, 0}), "test-arrow");
        Label(Element("PlayText", out.button, {0.5f, 0.5f}, {400, 150}, {50, 0}), "PLAY", 96);

        // Every test icon in a row along the bottom.
        const float count = static_cast<float>(std::size(TestIcons));
        const float step = 1000.0f / count;
        for (size_t i = 0; i < std::size(TestIcons); ++i) {
            const float x = step * (static_cast<float>(i) + 0.5f - count * 0.5f);
            const char* name = TestIcons[i].name;
            Image* icon = Icon(Element(name, root, {0.5f, 0}, {step - 8, step - 8}, {x, 150}), name);
            icon->gameObject()->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
            if (TestIcons[i].white) icon->color = Color(0.16f, 0.14f, 0.40f, 1.0f);
        }
        return out;
    }

private:
    Scene& scene_;
};

/// A device's drawable size, and where its frame is saved.
struct Device {
    const char* name;
    int width;
    int height;
    const char* screenshot;
};

void PrintTo(const Device& device, std::ostream* os) {
    *os << device.width << "x" << device.height;
}

class UIScreenshot : public ::testing::TestWithParam<Device> {
protected:
    static void SetUpTestSuite() {
        if (host_) return;
        host_ = new Host();
        HostOptions options;
        options.headless = true;
        // One surface large enough for every size; each case draws into its lower-left corner.
        options.width = 1536;
        options.height = 2048;
        if (!host_->Open(options, openError_)) openError_ = "headless GL host did not open: " + openError_;
    }

    static inline Host* host_ = nullptr;
    static inline std::string openError_;
};

Rgb Pixel(const render_test::Frame& frame, Vector2 screen) {
    return frame.At(Vector3(screen, 0.0f));
}

/// Pixels inside `area` within `tolerance` of `color`.
int CountNear(const render_test::Frame& frame, const Rect& area, const Rgb& color, int tolerance) {
    int count = 0;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            if (Distance(frame.At(x, y), color) <= tolerance) ++count;
        }
    }
    return count;
}

TEST_P(UIScreenshot, TestScreenDrawsOverTheSceneAtPhoneAndTabletSizes) {
    ASSERT_TRUE(host_->IsOpen()) << openError_;
    FreshEngine engine;
    const Device device = GetParam();
    Screen::width = device.width;
    Screen::height = device.height;
    const Vector2 size(static_cast<float>(device.width), static_cast<float>(device.height));
    Renderer::InstallAssetLoaders();
    Sprite::InstallLoader();
    AddTestIcons();

    Scene scene;
    FrameLoop loop(scene);
    render_test::TestScene parts;
    render_test::BuildTestScene(scene, parts);
    // Tablets are relatively wide: fit the height there, the width on phones.
    const TestScreen ui = ScreenBuilder(scene).Build(size.y / size.x <= 1.6f ? 1.0f : 0.0f);
    loop.routeInput = [] { UIEventSystem::Route(); };
    loop.render = [&] {
        Renderer::Render(scene);
        UIRenderer::Render(scene);
    };
    loop.Frames(2, 1.0f / 60.0f);

    const render_test::Frame frame;
    const std::string path = device.screenshot;
    std::string error;
    ASSERT_TRUE(PngImage::Write(path, Screen::width, Screen::height, frame.pixels(), error)) << error;

    // The button's face at its vertical middle, left of the label, is the button colour.
    const Rect button = ui.button->GetComponent<RectTransform>()->screenRect();
    EXPECT_LE(Distance(Pixel(frame, {button.min.x + button.width() * 0.12f, button.center().y + 2}),
                       ToRgb(ButtonColor)),
              30);
    // The gauge's ring is filled on the right half (clockwise from the top), empty on the left.
    const Rect gauge = ui.gauge->GetComponent<RectTransform>()->screenRect();
    const float ringMiddle = gauge.width() * 0.5f * (1.0f - 30.0f / 180.0f);
    const Rgb filled = Pixel(frame, {gauge.center().x + ringMiddle, gauge.center().y});
    const Rgb empty = Pixel(frame, {gauge.center().x - ringMiddle, gauge.center().y});
    EXPECT_LE(Distance(filled, ToRgb(GaugeFill)), 30);
    EXPECT_GT(Distance(filled, empty), 150);
    // The slider is filled up to a quarter of its track.
    const Rect slider = ui.slider->GetComponent<RectTransform>()->screenRect();
    const Rgb sliderFilled = Pixel(frame, {slider.min.x + slider.width() * 0.15f, slider.center().y});
    const Rgb sliderEmpty = Pixel(frame, {slider.min.x + slider.width() * 0.75f, slider.center().y});
    EXPECT_LE(Distance(sliderFilled, ToRgb(SliderFill)), 40);
    EXPECT_GT(Distance(sliderFilled, sliderEmpty), 150);
    // The title shows white glyphs with a dark outline.
    const Rect title = ui.title->GetComponent<RectTransform>()->screenRect();
    const int area = static_cast<int>(title.width() * title.height());
    EXPECT_GT(CountNear(frame, title, {255, 255, 255}, 20), area / 20);
    EXPECT_GT(CountNear(frame, title, ToRgb(Color(0.12f, 0.10f, 0.30f, 1.0f)), 30), area / 50);
}

INSTANTIATE_TEST_SUITE_P(Devices, UIScreenshot,
                         ::testing::Values(Device{"Phone", 1080, 1920, "/tmp/ui_phone.png"},
                                           Device{"Tablet", 1536, 2048, "/tmp/ui_tablet.png"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
