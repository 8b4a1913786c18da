#pragma once
// A pressable UI element. A click (press and release on the same button) calls onClick
// when the button is interactable (and no canvas group above forbids it). While held the
// button and everything under it darken and shrink a little; a non-interactable button
// is drawn dimmed and still takes the press, so nothing behind it reacts.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIPointerHandler.h"

class Button : public Component, public UIPointerHandler {
public:
    /// Called on every click: the template's handlers, then run-time listeners.
    UIEvent<> onClick;
    /// Clicks are ignored and the button shows dimmed when false; default true.
    bool interactable = true;
    /// Colour multiplier of the subtree while held; default a light darkening.
    Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
    /// Colour multiplier of the subtree while not interactable; default greyed and half see-through.
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.7f};
    /// Scale of the subtree while held, about the button's pivot; default 0.94.
    float pressedScale = 0.94f;

    /// Interactable, and no enabled canvas group above says otherwise.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    /// What the walk multiplies the subtree's colours with in the current state.
    Color StateTint() const;
    /// The current press scale, easing to pressedScale while held and back after.
    float PressScale() const;

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Vector2 screenPosition) override;
    void OnPointerUp(Vector2 screenPosition) override;
    void OnPointerClick() override;

private:
    bool pressed_ = false;
    /// 0 released .. 1 fully pressed, eased in real time.
    float pressAmount_ = 0.0f;
};
