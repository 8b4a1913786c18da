#pragma once
// Facts about the running application and the screen, set by the host.

#include <string>

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Screen {
public:
    /// The drawable size in pixels.
    static inline int width = 720;
    static inline int height = 1280;
    /// The screen size the device reports (--screen), used by quality rules.
    static inline int reportedWidth = 720;
    static inline int reportedHeight = 1280;
    static inline float dpi = 96.0f;
};

class Application {
public:
    /// Frames per second the host paces to; -1 leaves it to the display.
    static inline int targetFrameRate = 60;
    static inline bool isEditor = false;
    static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    static inline int qualityLevel = 1;
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
};
