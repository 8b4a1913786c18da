/*
 * Turns a pointer's x position into a slider value and shows that value by moving anchors: a drag
 * goes through SetValue, which stores, redraws and notifies, while UpdateVisuals alone notifies
 * nobody.
 */
#include "platform/ui/Slider.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(Slider, Field("value", &Slider::value), Field("interactable", &Slider::interactable),
                   Field("fillRect", &Slider::fillRect), Field("handleRect", &Slider::handleRect),
                   Field("onValueChanged", &Slider::onValueChanged));

void Slider::SetValue(float newValue) {
    const float before = value;
    value = newValue;
    UpdateVisuals();
    // Compared after the assignment has clamped it, so SetValue(1.4) on a full slider stores 1
    // again and notifies nobody.
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    if (fillRect) {
        fillRect->SetAnchors({0.0f, fillRect->anchorMin.y}, {value, fillRect->anchorMax.y});
    }
    if (handleRect) {
        handleRect->SetAnchors({value, handleRect->anchorMin.y}, {value, handleRect->anchorMax.y});
    }
}

void Slider::DragTo(Vector2 screenPosition) {
    if (!interactable || !CanvasGroup::AllowsInteraction(*gameObject())) return;
    const Transform* trackParent = fillRect ? fillRect->transform()->parent() : nullptr;
    const GameObject& track = trackParent ? *trackParent->gameObject() : *gameObject();
    const Rect bounds = RectTransform::ScreenRectOf(track);
    // With a track from x 200 to 600 pixels, a pointer at 300 gives 0.25.
    SetValue(Mathf::InverseLerp(bounds.min.x, bounds.max.x, screenPosition.x));
}
