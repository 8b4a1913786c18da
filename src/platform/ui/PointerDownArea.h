#pragma once
// An area that reacts the moment a finger touches it (the main menu's tap-anywhere-to-play
// zone). It needs a raycast target on its object or below it, such as a transparent Image.

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIPointerHandler.h"

class PointerDownArea : public Component, public UIPointerHandler {
public:
    /// Called when a press starts over the area: the template's handlers, then run-time listeners.
    UIEvent<> onPointerDown;

    void OnPointerDown(Vector2 screenPosition) override;
};
