/*
 * Pointer events set a pressed flag, Update moves an eased amount toward it, and the tint and
 * scale are computed from that amount on request. Interactability is asked afresh at each use, so
 * a button that loses it while held eases back and drops the click.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

REGISTER_COMPONENT(Button, Field("onClick", &Button::onClick), Field("interactable", &Button::interactable),
                   Field("pressedTint", &Button::pressedTint), Field("disabledTint", &Button::disabledTint),
                   Field("pressedScale", &Button::pressedScale));

namespace {

/// Seconds the press feedback takes to come in or go away.
constexpr float PressEaseSeconds = 0.06f;

}  // namespace

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(*gameObject());
}

Color Button::StateTint() const {
    if (!IsInteractable()) return disabledTint;
    return glm::mix(Color(1.0f), pressedTint, pressAmount_);
}

float Button::PressScale() const {
    return Mathf::LerpUnclamped(1.0f, pressedScale, pressAmount_);
}

void Button::Update() {
    const float target = pressed_ && IsInteractable() ? 1.0f : 0.0f;
    // Unscaled time keeps the feedback moving when timeScale is 0. A frame of 0.015 s moves the
    // amount by 0.25, so a release takes four such frames.
    pressAmount_ = Mathf::MoveTowards(pressAmount_, target, Time::unscaledDeltaTime / PressEaseSeconds);
}

void Button::OnDisable() {
    pressed_ = false;
    pressAmount_ = 0.0f;
}

void Button::OnPointerDown(Vector2) {
    pressed_ = true;
    // The press shows at once; the release eases back.
    if (IsInteractable()) pressAmount_ = 1.0f;
}

void Button::OnPointerUp(Vector2) {
    pressed_ = false;
}

void Button::OnPointerClick() {
    if (IsInteractable()) onClick.Invoke();
}
