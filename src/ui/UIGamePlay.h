#pragma once
// The run's HUD: the counts collected so far, the level numbers, a progress bar toward the finish
// line and the combo bar with its countdown.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;
class Text;

class UIGamePlay : public Component {
public:
    Ref<Text> CircleCountText;
    /// The coin icon that the coins of a pickup fly to.
    Ref<GameObject> CoinImageGameObject;
    Ref<Text> CoinCountText;
    Ref<Text> KeyCountText;
    Ref<Image> ProgressBarFillImage;
    Ref<Text> CurrentLevelText;
    Ref<Text> NextLevelText;
    /// Shown only while a combo runs.
    Ref<GameObject> ComboBarParent;
    /// Whole seconds left in the combo.
    Ref<Text> ComboBarTimerText;
    /// A combo is running; set by the combo start.
    bool IsComboEnable = false;
    /// Seconds left in the combo; set by the combo start, counted down here.
    float ComboTimer = 0.0f;
    /// The combo's fire gauge, animated by the combo.
    Ref<Image> FireImage;
    /// World units from the ring to the finish line when the HUD started.
    float startDis = 0.0f;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// Rewrites the counters and the level numbers.
    void UIUpdate();
    /// Refreshes the HUD shown at this moment, if any (the coin and key pickups).
    static void RefreshShown();
    void SetLanguage() {}
    void SetVariables() {}
    void UIChange(int index);
    /// Counts the combo down by one physics step.
    void SetComboTimer();

private:
    float DistanceToFinish() const;
    void ShowComboBar(bool shown);

    /// The whole seconds last written to the combo text; -1 before any.
    int shownComboSeconds_ = -1;
};
