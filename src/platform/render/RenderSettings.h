#pragma once
// Scene-wide drawing settings: the sky, fog and the size of the image the 3D scene is drawn at.
// Fog reaches the shaders as global properties (_FogColor, _FogStart, _FogEnd, _FogDensity),
// so one material can still override them.

#include "platform/core/EngineContext.h"
#include "platform/core/Math.h"

class Material;

struct RenderSize {
    int width = 0;
    int height = 0;
};

/// The engine context's part behind RenderSettings.
struct RenderSettingsState {
    static constexpr Color DefaultFogColor{0.99f, 0.87f, 0.90f, 1.0f};
    static constexpr float DefaultFogStart = 30.0f;
    static constexpr float DefaultFogEnd = 110.0f;

    /// A "Sky" shader material drawn behind everything; null clears to the camera's backgroundColor.
    Material* skybox = nullptr;
    bool fog = true;
    Color fogColor = DefaultFogColor;
    /// Linear fog from start to end distance from the eye, metres.
    float fogStartDistance = DefaultFogStart;
    float fogEndDistance = DefaultFogEnd;
    /// Above 0: squared-exponential fog past fogStartDistance instead (per metre).
    float fogDensity = 0.0f;
    /// Set by SetResolution; (0, 0) follows the screen.
    RenderSize resolution{};
};

/// Each field reads and writes the RenderSettingsState field of the same name.
class RenderSettings {
public:
    static constexpr Color DefaultFogColor = RenderSettingsState::DefaultFogColor;
    static constexpr float DefaultFogStart = RenderSettingsState::DefaultFogStart;
    static constexpr float DefaultFogEnd = RenderSettingsState::DefaultFogEnd;
    static inline Material*& skybox = EngineContext::Part<RenderSettingsState>().skybox;
    static inline bool& fog = EngineContext::Part<RenderSettingsState>().fog;
    static inline Color& fogColor = EngineContext::Part<RenderSettingsState>().fogColor;
    static inline float& fogStartDistance = EngineContext::Part<RenderSettingsState>().fogStartDistance;
    static inline float& fogEndDistance = EngineContext::Part<RenderSettingsState>().fogEndDistance;
    static inline float& fogDensity = EngineContext::Part<RenderSettingsState>().fogDensity;

    /// Draws the 3D scene at width x height pixels and scales it to the screen; (0, 0) returns to
    /// the screen size times the quality level's render scale.
    static void SetResolution(int width, int height);
    /// The size the scene is drawn at for a drawable of `screenWidth` x `screenHeight`.
    static RenderSize ResolutionFor(int screenWidth, int screenHeight);

private:
    static inline RenderSize& resolution_ = EngineContext::Part<RenderSettingsState>().resolution;
};
