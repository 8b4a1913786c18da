#pragma once
// Frame time as the game reads it, sampled once per frame by the frame loop.
// Inside a physics step deltaTime reads as the fixed step.

#include "platform/core/EngineContext.h"

/// The engine context's part behind Time.
struct TimeState {
    /// Scaled seconds since the previous frame (the fixed step inside FixedUpdate).
    float deltaTime = 0.0f;
    /// Real seconds since the previous frame, clamped to maxDeltaTime.
    float unscaledDeltaTime = 0.0f;
    /// Multiplies the passing of scaled time; 0 freezes the run.
    float timeScale = 1.0f;
    /// Seconds of one physics step.
    float fixedDeltaTime = 0.02f;
    /// Scaled seconds from the last physics step to this frame: how far a frame shows the world ahead
    /// of the step that last moved it.
    float sinceFixedStep = 0.0f;
    /// The longest real frame the loop accepts, so a stall does not jump the game.
    float maxDeltaTime = 1.0f / 3.0f;
    /// Scaled and real seconds since the start.
    double time = 0.0;
    double unscaledTime = 0.0;
    long frameCount = 0;
    bool inFixedTimeStep = false;
};

/// Each field reads and writes the TimeState field of the same name.
class Time {
public:
    static inline float& deltaTime = EngineContext::Part<TimeState>().deltaTime;
    static inline float& unscaledDeltaTime = EngineContext::Part<TimeState>().unscaledDeltaTime;
    static inline float& timeScale = EngineContext::Part<TimeState>().timeScale;
    static inline float& fixedDeltaTime = EngineContext::Part<TimeState>().fixedDeltaTime;
    static inline float& sinceFixedStep = EngineContext::Part<TimeState>().sinceFixedStep;
    static inline float& maxDeltaTime = EngineContext::Part<TimeState>().maxDeltaTime;
    static inline double& time = EngineContext::Part<TimeState>().time;
    static inline double& unscaledTime = EngineContext::Part<TimeState>().unscaledTime;
    static inline long& frameCount = EngineContext::Part<TimeState>().frameCount;
    static inline bool& inFixedTimeStep = EngineContext::Part<TimeState>().inFixedTimeStep;

    /// Samples the frame's times from its real length.
    static void BeginFrame(float realSeconds);
};
