#pragma once
// Scene-wide drawing settings: the sky, fog and the size of the image the 3D scene is drawn at.
// Fog reaches the shaders as global properties (_FogColor, _FogStart, _FogEnd, _FogDensity),
// so one material can still override them.

#include "platform/core/Math.h"

class Material;

struct RenderSize {
    int width = 0;
    int height = 0;
};

class RenderSettings {
public:
    /// A "Sky" shader material drawn behind everything; null clears to the camera's backgroundColor.
    static inline Material* skybox = nullptr;
    static inline bool fog = true;
    static constexpr Color DefaultFogColor{0.99f, 0.87f, 0.90f, 1.0f};
    static constexpr float DefaultFogStart = 30.0f;
    static constexpr float DefaultFogEnd = 110.0f;
    static inline Color fogColor = DefaultFogColor;
    /// Linear fog from start to end distance from the eye, metres.
    static inline float fogStartDistance = DefaultFogStart;
    static inline float fogEndDistance = DefaultFogEnd;
    /// Above 0: squared-exponential fog past fogStartDistance instead (per metre).
    static inline float fogDensity = 0.0f;

    /// Draws the 3D scene at width x height pixels and scales it to the screen; (0, 0) returns to
    /// the screen size times the quality level's render scale.
    static void SetResolution(int width, int height);
    /// The size the scene is drawn at for a drawable of `screenWidth` x `screenHeight`.
    static RenderSize ResolutionFor(int screenWidth, int screenHeight);
    /// Restores the defaults above (tests).
    static void Reset();

private:
    static inline RenderSize resolution_{};
};
