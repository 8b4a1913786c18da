#pragma once
// What a UI component implements to take presses. The event system gives a press to the
// first enabled handler on the hit object or its ancestors; that handler then gets the
// pointer's moves while held and the release wherever it happens, and a click when the
// release lands on the same handler. Positions are screen pixels from the bottom-left.

#include "platform/core/Math.h"

class UIPointerHandler {
public:
    virtual ~UIPointerHandler() = default;

    virtual void OnPointerDown(Vector2 /*screenPosition*/) {}
    virtual void OnPointerDrag(Vector2 /*screenPosition*/) {}
    virtual void OnPointerUp(Vector2 /*screenPosition*/) {}
    /// A release over the handler that took the press.
    virtual void OnPointerClick() {}
};
