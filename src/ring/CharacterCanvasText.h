#pragma once
// One pooled floating text above the runner ("+2", "OUCH!", "COMBO!"): it pops
// up at a random spot near its default place, rises, shrinks and fades, then
// hides itself ready for the next use.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class TextMesh;

class CharacterCanvasText : public Component {
public:
    /// The label that shows the text; cached when the text is first enabled.
    Ref<TextMesh> CanvasText;
    /// Radius of the random start offset around the default position, in metres.
    float CircleSize = 0.3f;
    /// Local height the text rises to, in metres.
    float YFinalValue = 1.5f;
    /// Seconds of the rise.
    float YMovementTime = 0.8f;
    /// Seconds of the shrink to nothing.
    float ScaleTime = 0.9f;
    /// Seconds of the fade to transparent.
    float FadeTime = 0.9f;
    /// Divides all three durations for combo texts.
    float ComboDivider = 2.0f;
    /// Local x and y of the text, captured when first enabled.
    Vector2 DefaultPosition{0.0f};
    /// Local scale of the text, captured when first enabled.
    Vector3 DefaultScale{1.0f};

    void OnEnable() override;
    /// Shows `text`; a combo text plays ComboDivider times faster.
    void SetText(const std::string& text, bool isCombo);

private:
    void CaptureDefaults();
    void SetAlpha(float alpha);
    float Alpha() const;

    bool captured_ = false;
};
