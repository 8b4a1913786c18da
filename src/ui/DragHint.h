#pragma once
// The hint that teaches the one gesture: a hand swinging sideways above the road with "DRAG TO
// ROLL". It shows on the first level until the player's first drag rolls the ring, which is
// stored so that a returning player never sees it again, and it comes back for a player who has
// failed one level a few times in a row, until the next drag.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;
class RectTransform;
class Text;

class DragHint : public Component {
public:
    /// The hand and its caption; shown only while the hint is due.
    Ref<GameObject> Hint;
    /// The hand that swings.
    Ref<RectTransform> Hand;
    /// The caption, in the chosen language.
    Ref<Text> Caption;
    /// Canvas units the hand travels to each side of where it rests; default 200.
    float SwingWidth = 200.0f;
    /// Seconds of one swing there and back; default 1.6.
    float SwingSeconds = 1.6f;
    /// Degrees of roll that count as the player's drag; default 4.
    float DragDegrees = 4.0f;
    /// Fails in a row on one level after which the hint comes back; default 2.
    int FailsBeforeReturn = 2;

    void Start() override;
    void Update() override;

    /// True when a run starting now should show the hint: the first level for a player who has
    /// never rolled the ring, or any level failed `failsBeforeReturn` times in a row.
    static bool IsDue(int failsBeforeReturn);

private:
    void Show(bool shown);
    void Swing();
    /// The player rolled the ring: stored, and the count of fails that called the hint back is spent.
    void Answered();

    bool shown_ = false;
    Vector2 rest_{0.0f};
    float clock_ = 0.0f;
};
