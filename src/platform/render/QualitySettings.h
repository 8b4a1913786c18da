#pragma once
// Quality levels: 0 (low) draws the scene at 60% of the screen's resolution and keeps half
// the particles; 1 (high) draws at full resolution with every particle. The level lives in
// Application::qualityLevel.

class QualitySettings {
public:
    static constexpr int Low = 0;
    static constexpr int High = 1;

    static int GetQualityLevel();
    /// Clamped to Low..High.
    static void SetQualityLevel(int level);
    /// Fraction of the screen's resolution the 3D scene is drawn at.
    static float renderScale();
    /// Fraction of each particle system's maxParticles that may live at once.
    static float particleFraction();
};
