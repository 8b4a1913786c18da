#pragma once
// The loading overlay: a caption and a bar that glides toward the target the loader sets. It is
// made once at start-up, outlives scene loads, and is not one of the screen manager's screens.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class GameObject;
class Scene;
class Slider;
class Text;

class UILoading : public Component {
public:
    static inline UILoading* Instance = nullptr;
    /// The template the start clones the overlay from.
    static constexpr const char* TemplateName = "UILoadingCanvas";

    /// Makes in `cover`, a scene of its own, the overlay as the start's first frame shows it, to be
    /// drawn before the game's scene and its managers load: cloned from its template, shown, its
    /// caption in the language every start stores. Nothing is stored. Throws DataError.
    static void BuildCover(Scene& cover);

    /// The caption, from the localized loading text.
    Ref<Text> LoadingText;
    /// The progress bar, 0..1.
    Ref<Slider> LoadingSlider;
    /// Share of the remaining distance the bar covers per second; default 1.5.
    float sliderSmoothSpeed = 1.5f;
    /// Everything shown while loading.
    Ref<GameObject> UILoadingContainer;
    /// Where the bar is heading; written by the loader.
    float TargetSliderValue = 0.0f;
    /// Seconds the overlay stays after WaitLoading starts; default 1.
    float waitLoadingScreenForAnim = 1.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadingActive();
    void SetLanguage();
    void UIUpdate();
    /// Hides the overlay and puts the bar and its target back at 0.
    void ResetLoading();
    /// Waits waitLoadingScreenForAnim scaled seconds, then ResetLoading.
    Sequence WaitLoading();
};
