/*
 * Works out UI rectangles from anchors, pivot and size, and keeps anchoredPosition in step with
 * the Transform's local position. Reading a rect climbs the parents until a root canvas or the top
 * of the hierarchy, then lays out each level on the way back. The setters sync before and after
 * their change, and SyncWithin compares the Transform with written_, the position of the last
 * sync, to decide which side has changed.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace {

/// The screen in pixels, for objects that sit under no canvas at all.
Rect ScreenPixels() {
    return {Vector2(0.0f), Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height))};
}

Rect ParentRectOf(const GameObject& object) {
    const Transform* parent = object.transform()->parent();
    // Calls RectOf on the parent, which comes back here for its own parent, so the cost grows with
    // depth.
    return parent ? RectTransform::RectOf(*parent->gameObject()) : ScreenPixels();
}

}  // namespace

struct RectTransformFields {
    /// A clone starts with its original's Transform; remembering that pose as already written tells
    /// a later move (Instantiate at a position) apart from the copied one, which anchoredPosition drives.
    static FieldInfo AnchoredPosition() {
        FieldInfo info = Field("anchoredPosition", &RectTransform::anchoredPosition);
        // The field's ordinary copy is held in the closure and still runs first.
        info.copy = [copy = info.copy](Component& dst, const Component& src, const CloneMap& map) {
            copy(dst, src, map);
            auto& rt = static_cast<RectTransform&>(dst);
            rt.written_ = Vector2(rt.transform()->localPosition());
        };
        return info;
    }
};

REGISTER_COMPONENT(RectTransform, Field("anchorMin", &RectTransform::anchorMin),
                   Field("anchorMax", &RectTransform::anchorMax), Field("pivot", &RectTransform::pivot),
                   Field("sizeDelta", &RectTransform::sizeDelta), RectTransformFields::AnchoredPosition());

Rect RectTransform::Layout(const Rect& parentRect) const {
    // Anchors (0, 0) to (1, 1) in a 1080 x 1920 parent with sizeDelta (-40, -40) give 1040 x 1880;
    // with equal anchors, sizeDelta is the size itself.
    const Vector2 size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
    // The pivot is the origin of the element's own space: size 100 x 50 with pivot (0.5, 0.5)
    // starts at (-50, -25).
    return Rect::FromMinSize(-pivot * size, size);
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchorMinPoint = parentRect.min + parentRect.size() * anchorMin;
    const Vector2 anchorMaxPoint = parentRect.min + parentRect.size() * anchorMax;
    // The point in the parent where anchoredPosition zero puts the pivot: for a parent from (-540,
    // -960) to (540, 960) and both anchors at (0.5, 1), it is (0, 960).
    return anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * pivot;
}

Rect RectTransform::RectOf(const GameObject& object) {
    return RectWithin(object, ParentRectOf(object));
}

Rect RectTransform::RectWithin(const GameObject& object, const Rect& parentRect) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        const Vector2 size = canvas->size();
        return Rect::FromMinSize(-0.5f * size, size);
    }
    if (const auto* rt = object.GetComponent<RectTransform>()) return rt->Layout(parentRect);
    // An object without a RectTransform passes on its parent's area, shifted into its own space;
    // its rotation and scale are not considered.
    return parentRect.Translated(-Vector2(object.transform()->localPosition()));
}

void RectTransform::WorldCornersOf(const GameObject& object, Vector3 corners[4]) {
    const Rect r = RectOf(object);
    const Matrix4& toWorld = object.transform()->localToWorldMatrix();
    // Lower left, upper left, upper right, lower right.
    const Vector2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3(toWorld * Vector4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::ScreenRectOf(const GameObject& object) {
    Vector3 corners[4];
    WorldCornersOf(object, corners);
    // Starting from a real corner matters, as a zero Rect would stretch the bounds to the origin.
    Rect bounds{Vector2(corners[0]), Vector2(corners[0])};
    for (const Vector3& c : corners) {
        bounds.min = glm::min(bounds.min, Vector2(c));
        bounds.max = glm::max(bounds.max, Vector2(c));
    }
    return bounds;
}

bool RectTransform::ContainsScreenPoint(const GameObject& object, Vector2 screenPoint) {
    // Testing in the element's own space follows its rotation, where the bounds from ScreenRectOf
    // would also take in the empty corners.
    const Matrix4 toLocal = glm::inverse(object.transform()->localToWorldMatrix());
    const Vector4 local = toLocal * Vector4(screenPoint, 0.0f, 1.0f);
    return RectOf(object).Contains(Vector2(local));
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Absorbs any direct Transform move first. Otherwise the second Sync would take that move for
    // the newer change and overwrite the position just set.
    Sync();
    anchoredPosition = position;
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    Sync();
    sizeDelta = size;
    Sync();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // A pending direct move has to be measured against the old anchors. After the change
    // anchoredPosition stays and the element shifts with its reference point.
    Sync();
    anchorMin = min;
    anchorMax = max;
    Sync();
}

void RectTransform::Sync() {
    SyncWithin(ParentRectOf(*gameObject()));
}

void RectTransform::SyncWithin(const Rect& parentRect) {
    // A root canvas places itself over the screen.
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return;
    Transform* t = transform();
    const Vector3 local = t->localPosition();
    const Vector2 reference = AnchorReference(parentRect);
    // A NaN in written_ means there is no earlier position to compare with, so anchoredPosition
    // wins over the Transform.
    const bool movedDirectly = !std::isnan(written_.x) && Vector2(local) != written_;
    // With reference (0, 960), a Transform moved from (0, 860) to (0, 900) changes
    // anchoredPosition from (0, -100) to (0, -60).
    if (movedDirectly) anchoredPosition = Vector2(local) - reference;
    const Vector2 target = reference + anchoredPosition;
    // Writes only on a difference and keeps the Transform's z.
    if (Vector2(local) != target) t->SetLocalPosition(Vector3(target, local.z));
    written_ = target;
}
