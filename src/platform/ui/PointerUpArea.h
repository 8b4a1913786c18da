#pragma once
// An area that reacts when a press that started on it ends, wherever the finger lifts.
// It needs a raycast target on its object or below it, such as a transparent Image.

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIPointerHandler.h"

class PointerUpArea : public Component, public UIPointerHandler {
public:
    /// Called when a press that started over the area is released: handlers, then listeners.
    UIEvent<> onPointerUp;

    void OnPointerUp(Vector2 screenPosition) override;
};
