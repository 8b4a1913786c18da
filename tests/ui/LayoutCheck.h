#pragma once
// Where a shown screen's texts and buttons land, judged as a player would see them on one screen
// size in one language. The rules, each reported under its name:
//   fits       a text's laid-out block fits its rect at the size it is drawn at (best fit included)
//   legible    a text is drawn at an em size of at least MinLegiblePoints
//   overlap    no two texts or buttons cover each other, and no image drawn after a text covers
//              it, unless one is nested inside the other: nesting is how a template declares that
//              an element sits on another (a label on its button, a count on its badge); an image
//              drawn before a text is its backdrop; and what a screen draws over everything on
//              purpose (the reward coins in flight) is named to Check as drawn on top
//   touch      a button is at least MinTouchPoints across each way
//   on screen  every text's glyphs and every button and image lie inside the screen
//   glyph      the font draws every letter of a text (no stand-in '?')
// A text's own extent is its glyphs' block placed by its alignment, not its rect, which is often
// drawn wide on purpose.

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

/// One screen size: its pixels and how many of them make a point (2 on a Retina tablet).
struct ScreenSize {
    int width = 0;
    int height = 0;
    float pixelsPerPoint = 1.0f;

    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

/// One broken rule: screen / size / language / element / rule.
struct LayoutFault {
    std::string screen, size, language, element, rule;
    /// What was measured, for the reader; not part of the fault's identity.
    std::string detail;

    std::string Row() const {
        return screen + " / " + size + " / " + language + " / " + element + " / " + rule +
               (detail.empty() ? "" : " (" + detail + ")");
    }
    bool operator==(const LayoutFault& other) const {
        return screen == other.screen && size == other.size && language == other.language &&
               element == other.element && rule == other.rule;
    }
};

class LayoutCheck {
public:
    /// The smallest em size a text may be drawn at: 11 points, the size of the smallest text styles
    /// of iOS (Caption 2) and Android (Material's label small).
    static constexpr float MinLegiblePoints = 14.0f;
    /// The smallest side of a button a finger hits reliably, in points (Apple's guideline).
    static constexpr float MinTouchPoints = 44.0f;

    LayoutCheck(std::string screen, ScreenSize size, std::string language, std::vector<LayoutFault>& faults)
        : screen_(std::move(screen)), size_(size), language_(std::move(language)), faults_(faults) {}

    /// Checks every shown text and button under `root` against the rules; the elements under the
    /// paths in `onTop` are drawn over the rest on purpose and may cover it.
    void Check(const Transform& root, const std::vector<std::string>& onTop = {}) {
        onTop_ = onTop;
        std::vector<Element> elements;
        Collect(root, root, elements);
        for (size_t i = 0; i < elements.size(); ++i) {
            for (size_t j = i + 1; j < elements.size(); ++j) {
                if (Nested(elements[i].object, elements[j].object)) continue;
                // Drawn in tree order: an image first is a backdrop, and two images never clash.
                if (elements[i].image || OnTop(elements[j].path)) continue;
                if (Overlap(elements[i].extent, elements[j].extent))
                    Fault(elements[i].path + " and " + elements[j].path, "overlap");
            }
        }
    }

private:
    struct Element {
        const GameObject* object;
        std::string path;
        Rect extent;
        /// A plain image: it only counts when drawn over a text.
        bool image = false;
    };

    static bool Shown(const GameObject& object) { return object.activeInHierarchy(); }

    void Collect(const Transform& root, const Transform& node, std::vector<Element>& elements) {
        const GameObject& object = *node.gameObject();
        if (!Shown(object)) return;
        const std::string path = PathOf(root, node);
        if (const Text* text = object.GetComponent<Text>();
            text && text->enabled() && !text->text.empty() && text->color.w > 0.0f) {
            const Rect ink = CheckText(*text, path);
            elements.push_back({&object, path, ink});
        }
        if (const Button* button = object.GetComponent<Button>(); button && button->enabled()) {
            const Rect rect = RectTransform::ScreenRectOf(object);
            CheckTouch(rect, path);
            CheckOnScreen(rect, path);
            elements.push_back({&object, path, rect});
        } else if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
            const Rect rect = RectTransform::ScreenRectOf(object);
            CheckOnScreen(rect, path);
            if (image->color.w > 0.0f) elements.push_back({&object, path, rect, true});
        }
        for (const Transform* child : node.children())
            Collect(root, *child, elements);
    }

    /// The text's rules; its glyphs' extent on the screen.
    Rect CheckText(const Text& text, const std::string& path) {
        const Rect rect = RectTransform::RectOf(*text.gameObject());
        const Rect onScreen = RectTransform::ScreenRectOf(*text.gameObject());
        const Vector2 block = text.PreferredSize();
        if (block.x > rect.size().x + 0.5f || block.y > rect.size().y + 0.5f)
            Fault(path, "fits",
                  Measure(block.x, "") + " x " + Measure(block.y, "") + " in " + Measure(rect.size().x, "") +
                      " x " + Measure(rect.size().y, ""));
        const float pixelsPerUnit = rect.size().y > 0.0f ? onScreen.size().y / rect.size().y : 0.0f;
        const float points = text.ResolvedFontSize() * pixelsPerUnit / size_.pixelsPerPoint;
        if (points < MinLegiblePoints - 0.01f) Fault(path, "legible", Measure(points, "pt"));
        if (!Font::Default()->MissingGlyphs(text.text).empty()) Fault(path, "glyph");
        const Rect ink = InkOf(text, rect, onScreen, block);
        CheckOnScreen(ink, path);
        return ink;
    }

    /// The glyphs' block placed in the rect by the text's alignment, in screen pixels.
    static Rect InkOf(const Text& text, const Rect& rect, const Rect& onScreen, Vector2 block) {
        const Vector2 size = rect.size();
        if (size.x <= 0.0f || size.y <= 0.0f) return onScreen;
        const Vector2 align = Alignment(text.alignment);
        const Vector2 min = rect.min + (size - block) * align;
        const Vector2 scale = onScreen.size() / size;
        return {onScreen.min + (min - rect.min) * scale, onScreen.min + (min + block - rect.min) * scale};
    }

    static Vector2 Alignment(TextAnchor anchor) {
        const int index = static_cast<int>(anchor);
        return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
    }

    void CheckTouch(const Rect& rect, const std::string& path) {
        const Vector2 points = rect.size() / size_.pixelsPerPoint;
        if (points.x < MinTouchPoints - 0.01f || points.y < MinTouchPoints - 0.01f)
            Fault(path, "touch", Measure(points.x, "") + " x " + Measure(points.y, "pt"));
    }

    void CheckOnScreen(const Rect& rect, const std::string& path) {
        const bool inside = rect.min.x >= -0.5f && rect.min.y >= -0.5f &&
                            rect.max.x <= static_cast<float>(size_.width) + 0.5f &&
                            rect.max.y <= static_cast<float>(size_.height) + 0.5f;
        if (!inside)
            Fault(path, "on screen",
                  Measure(rect.min.x, "") + "," + Measure(rect.min.y, "") + " to " + Measure(rect.max.x, "") +
                      "," + Measure(rect.max.y, "") + " px");
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
               b.min.y < a.max.y - 0.5f;
    }

    /// One of the two lies inside the other in the screen's tree.
    static bool Nested(const GameObject* a, const GameObject* b) {
        return IsUnder(*a->transform(), *b->transform()) || IsUnder(*b->transform(), *a->transform());
    }
    static bool IsUnder(const Transform& node, const Transform& ancestor) {
        for (const Transform* up = node.parent(); up; up = up->parent())
            if (up == &ancestor) return true;
        return false;
    }

    bool OnTop(const std::string& path) const {
        for (const std::string& top : onTop_)
            if (path.rfind(top + "/", 0) == 0 || path == top) return true;
        return false;
    }

    static std::string PathOf(const Transform& root, const Transform& node) {
        if (&node == &root) return node.gameObject()->name;
        std::string path = node.gameObject()->name;
        for (const Transform* up = node.parent(); up && up != &root; up = up->parent())
            path = up->gameObject()->name + "/" + path;
        return path;
    }

    static std::string Measure(float value, const char* unit) {
        return std::to_string(static_cast<int>(std::lround(value))) + unit;
    }

    void Fault(const std::string& element, const char* rule, std::string detail = {}) {
        faults_.push_back({screen_, size_.Name(), language_, element, rule, std::move(detail)});
    }

    std::string screen_;
    ScreenSize size_;
    std::string language_;
    std::vector<LayoutFault>& faults_;
    std::vector<std::string> onTop_;
};
