/*
 * Works out the root canvas, the scale and the size from the transform tree and the current screen
 * size. Nothing is cached, so a resize or a new parent shows at the next call. SyncRootTransform
 * puts the result on the root's transform, and nested canvases are left alone.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasScaler.h"

REGISTER_COMPONENT(Canvas, Field("sortingOrder", &Canvas::sortingOrder));

namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

}  // namespace

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::scaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::size() const {
    // A 1920 x 1080 screen at factor 2 gives 960 x 540 units.
    return ScreenSize() / scaleFactor();
}

void Canvas::SyncRootTransform() {
    if (!isRootCanvas()) return;
    Transform* t = transform();
    const Vector3 centre(ScreenSize() * 0.5f, 0.0f);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Rotation::Identity()) t->SetRotation(Rotation::Identity());
    // The scale is set so the world scale is the factor even under a scaled non-UI parent.
    const float factor = scaleFactor();
    const Transform* parent = t->parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vec3::One;
    // With factor 2 under a parent scaled by 4, the local scale is 0.5; z is divided too, so its
    // world scale stays 1.
    const Vector3 local(factor / parentScale.x, factor / parentScale.y, 1.0f / parentScale.z);
    if (t->localScale() != local) t->SetLocalScale(local);
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        // Overwritten on the way up, so the outermost canvas wins; null when there is none.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}
