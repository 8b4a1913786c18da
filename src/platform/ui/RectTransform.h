#pragma once
// The layout of a UI element inside its parent's rect, as classic UI toolkits do it:
// two anchors (fractions of the parent rect) span a region, sizeDelta grows or shrinks
// it, and anchoredPosition places the pivot relative to the anchors' reference point.
//
// The object's Transform stays the source of the on-screen pose: the layout writes the
// pivot's position into localPosition (canvas units, relative to the parent's pivot), and
// localScale and the Z rotation turn and scale the rect about its pivot. A root Canvas's
// Transform maps canvas units to screen pixels, so Transform::position() of any UI object
// is its pivot in pixels from the bottom-left. Code that moves the Transform directly (a
// coin flying to a counter) is followed: the next layout sync reads the move back into
// anchoredPosition instead of overwriting it.

#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

class GameObject;
struct FieldInfo;

class RectTransform : public Component {
public:
    /// Lower-left anchor as a fraction of the parent rect (0..1 each); default centre.
    Vector2 anchorMin{0.5f};
    /// Upper-right anchor as a fraction of the parent rect; equal to anchorMin for a fixed size.
    Vector2 anchorMax{0.5f};
    /// The point of the rect it turns and scales about, as a fraction of its own size; default centre.
    Vector2 pivot{0.5f};
    /// Canvas units added to the span between the anchors (the size itself when they meet); default 100.
    Vector2 sizeDelta{100.0f};
    /// Canvas units from the anchors' reference point to the pivot.
    Vector2 anchoredPosition{0.0f};

    void Awake() override { Sync(); }
    void OnEnable() override { Sync(); }

    /// The rect in the object's own units, relative to its pivot (canvas units unless scaled).
    Rect rect() const { return RectOf(*gameObject()); }
    /// The screen-pixel bounds of the four corners (after scale and rotation), origin bottom-left.
    Rect screenRect() const { return ScreenRectOf(*gameObject()); }
    /// The rect's corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const { WorldCornersOf(*gameObject(), corners); }

    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 size);
    void SetAnchors(Vector2 min, Vector2 max);
    /// Writes the pivot's place into the Transform (reading back a direct move first).
    void Sync();
    /// The same when the parent's rect is known: a layout pass from the canvas down hands each
    /// child the rect its parent has, instead of each one working its way back up to the canvas.
    void SyncWithin(const Rect& parentRect);

    /// The rect of any object under a canvas in its own units: a RectTransform's layout, a root
    /// canvas's screen-filling rect, or for a plain object its parent's rect seen from it.
    static Rect RectOf(const GameObject& object);
    /// RectOf when the parent's rect is known.
    static Rect RectWithin(const GameObject& object, const Rect& parentRect);
    static Rect ScreenRectOf(const GameObject& object);
    static void WorldCornersOf(const GameObject& object, Vector3 corners[4]);
    /// True when the screen point falls inside the object's (possibly rotated) rect.
    static bool ContainsScreenPoint(const GameObject& object, Vector2 screenPoint);

private:
    friend struct RectTransformFields;

    /// Where anchoredPosition is measured from, in the parent's units relative to its pivot.
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect Layout(const Rect& parentRect) const;

    /// The local position this component last wrote; NaN until the first sync.
    Vector2 written_{std::numeric_limits<float>::quiet_NaN()};
};
