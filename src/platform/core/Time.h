#pragma once
// Frame time as the game reads it, sampled once per frame by the frame loop.
// Inside a physics step deltaTime reads as the fixed step.

class Time {
public:
    /// Scaled seconds since the previous frame (the fixed step inside FixedUpdate).
    static inline float deltaTime = 0.0f;
    /// Real seconds since the previous frame, clamped to maxDeltaTime.
    static inline float unscaledDeltaTime = 0.0f;
    /// Multiplies the passing of scaled time; 0 freezes the run.
    static inline float timeScale = 1.0f;
    /// Seconds of one physics step.
    static inline float fixedDeltaTime = 0.02f;
    /// The longest real frame the loop accepts, so a stall does not jump the game.
    static inline float maxDeltaTime = 1.0f / 3.0f;
    /// Scaled and real seconds since the start.
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline long frameCount = 0;
    static inline bool inFixedTimeStep = false;

    /// Samples the frame's times from its real length.
    static void BeginFrame(float realSeconds);
    /// Back to the state of a fresh start (tests, a new scene run).
    static void Reset();
};
