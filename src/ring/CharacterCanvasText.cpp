/*
 * Plays one floating text by running three tweens together: fade, rise and shrink. The end of the
 * shrink hides the object and restores its scale and opacity, while the position is set afresh
 * from the captured defaults at the next SetText.
 */
#include "ring/CharacterCanvasText.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/TweenEngine.h"

REGISTER_COMPONENT(CharacterCanvasText, Field("CircleSize", &CharacterCanvasText::CircleSize),
                   Field("YFinalValue", &CharacterCanvasText::YFinalValue),
                   Field("YMovementTime", &CharacterCanvasText::YMovementTime),
                   Field("ScaleTime", &CharacterCanvasText::ScaleTime),
                   Field("FadeTime", &CharacterCanvasText::FadeTime),
                   Field("ComboDivider", &CharacterCanvasText::ComboDivider));

void CharacterCanvasText::OnEnable() {
    CaptureDefaults();
}

void CharacterCanvasText::CaptureDefaults() {
    // Captured once: by a later enable the tweens have moved the text, and its position then would
    // be taken as the default.
    if (captured_) return;
    captured_ = true;
    CanvasText = gameObject()->GetComponentInChildren<TextMesh>(true);
    const Vector3 local = transform()->localPosition();
    DefaultPosition = {local.x, local.y};
    DefaultScale = transform()->localScale();
}

void CharacterCanvasText::SetText(const std::string& text, bool isCombo) {
    gameObject()->SetActive(true);
    CaptureDefaults();
    if (CanvasText) CanvasText->text = text;

    const Vector2 offset = Random::insideUnitCircle();
    transform()->SetLocalPosition(
        {DefaultPosition.x + offset.x * CircleSize, DefaultPosition.y + offset.y * CircleSize, 0.0f});

    // A divider of zero or less falls back to normal speed; with the default 2, a combo's 0.9
    // second shrink takes 0.45.
    const float k = isCombo && ComboDivider > 0.0f ? ComboDivider : 1.0f;
    TweenFloat(
        gameObject(), [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 0.0f, FadeTime / k);
    TweenLocalMove(transform(), {0.0f, YFinalValue, 0.0f}, YMovementTime / k);
    TweenScale(transform(), Vector3(0.0f), ScaleTime / k).OnComplete([this] {
        // The shrink ends the whole show, so a ScaleTime shorter than the rise or the fade cuts
        // them off from view.
        gameObject()->SetActive(false);
        transform()->SetLocalScale(DefaultScale);
        SetAlpha(1.0f);
    });
}

void CharacterCanvasText::SetAlpha(float alpha) {
    if (CanvasText) CanvasText->color.w = alpha;
}

float CharacterCanvasText::Alpha() const {
    return CanvasText ? CanvasText->color.w : 1.0f;
}
