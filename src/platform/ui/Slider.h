#pragma once
// A horizontal bar with a value from 0 (left) to 1 (right): the fill's right anchor and the
// handle's anchors follow the value, and dragging along the bar sets it when interactable.
// The bar's track is the fill's parent rect (a "fill area"), or the slider's own rect.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Fraction.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIPointerHandler.h"

class Slider : public Component, public UIPointerHandler {
public:
    /// 0..1; written directly it shows at the next frame without notifying, SetValue notifies.
    Fraction value = 0.0f;
    /// Dragging sets the value when true; default true.
    bool interactable = true;
    /// Stretched from the left of its parent to the value; optional.
    Ref<RectTransform> fillRect;
    /// Placed at the value along its parent; optional.
    Ref<RectTransform> handleRect;
    /// Called with the new value when SetValue or a drag changes it.
    UIEvent<float> onValueChanged;

    /// Sets the value (clamped) and notifies when it changed.
    void SetValue(float newValue);
    /// Moves the fill and the handle to the value.
    void UpdateVisuals();

    void Awake() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }
    void OnPointerDown(Vector2 screenPosition) override { DragTo(screenPosition); }
    void OnPointerDrag(Vector2 screenPosition) override { DragTo(screenPosition); }

private:
    void DragTo(Vector2 screenPosition);
};
