#pragma once
// The rules that fit the graphics quality and the render resolution to the device: an adaptation
// loop that steps the quality level down or up from an average frame rate, with protection against
// flickering between levels; a resolution rule capped by quality level, screen width and memory;
// and the reaction to a low-memory warning. At start it applies the quality level the device chose
// at the first run ("QualityIndex"), or the one the command line asked for, which wins. Nothing in
// the game starts the loop, feeds it samples or forwards the warning yet.

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class AutoQualityDetect : public Component {
public:
    static inline AutoQualityDetect* Instance = nullptr;

    /// Running average of the frame-rate samples since the last evaluation.
    float currentAverageFps = 0.0f;
    /// Seconds (scaled) between two evaluations; default 10.
    float TimeIntervalToAdaptQualitySettings = 10.0f;
    /// Frames per second below which the quality steps down; default 30.
    float LowerFPSThreshold = 30.0f;
    /// Frames per second above which the quality may step up; default 50.
    float UpperFPSThreshold = 50.0f;
    /// Set once the device was found very weak or short of memory.
    bool veryLowDeviceActive = false;
    /// Screen width in pixels up to which a device can count as very weak; default 1920.
    int veryLowDeviceWidthMinLimit = 1920;
    /// System memory in megabytes up to which a device can count as very weak; default 4500.
    int veryLowDeviceRAMMinLimit = 4500;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The level to play at: --quality when given, else the device's stored choice.
    static int ChosenQualityLevel();

    /// Applies the chosen quality level, the resolution rule and the frame-rate target.
    void QualityChange();
    /// Starts the adaptation loop on this component.
    void StartAdaptQuality();
    /// Adds one frame-rate sample; the new average.
    float UpdateCumulativeAverageFPS(float newFPS);
    /// One evaluation of the average: a step down, a step up, or one more stable round.
    void EvaluateAverage();
    /// The platform reports low memory: flag it and free what nothing uses, now and 3 s later.
    void OnLowMemory();

    int stabilityCount() const { return stability; }
    int flickeringCount() const { return flickering; }

private:
    Sequence AdaptQuality();
    Sequence UnloadAgainLater();

    int numberOfDataPoints = 0;
    int stability = 0;
    bool lastMovementWasDown = false;
    int flickering = 0;
};
