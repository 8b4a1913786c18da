#pragma once
// Facts about the running application and the screen, set by the host.

#include <string>

#include "platform/core/EngineContext.h"

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

/// The engine context's part behind Screen.
struct ScreenState {
    /// The drawable size in pixels.
    int width = 720;
    int height = 1280;
    /// The screen size the device reports (--screen), used by quality rules.
    int reportedWidth = 720;
    int reportedHeight = 1280;
    float dpi = 96.0f;
};

/// Each field reads and writes the ScreenState field of the same name.
class Screen {
public:
    static inline int& width = EngineContext::Part<ScreenState>().width;
    static inline int& height = EngineContext::Part<ScreenState>().height;
    static inline int& reportedWidth = EngineContext::Part<ScreenState>().reportedWidth;
    static inline int& reportedHeight = EngineContext::Part<ScreenState>().reportedHeight;
    static inline float& dpi = EngineContext::Part<ScreenState>().dpi;
};

/// The engine context's part behind Application.
struct ApplicationState {
    /// Frames per second the host paces to; -1 leaves it to the display.
    int targetFrameRate = 60;
    bool isEditor = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    int qualityLevel = 1;
    /// The quality level the command line asked for (--quality), or -1 to let the device choose.
    int requestedQuality = -1;
    bool quitRequested = false;
};

/// Each field reads and writes the ApplicationState field of the same name.
class Application {
public:
    static inline int& targetFrameRate = EngineContext::Part<ApplicationState>().targetFrameRate;
    static inline bool& isEditor = EngineContext::Part<ApplicationState>().isEditor;
    static inline RuntimePlatform& platform = EngineContext::Part<ApplicationState>().platform;
    static inline int& qualityLevel = EngineContext::Part<ApplicationState>().qualityLevel;
    static inline int& requestedQuality = EngineContext::Part<ApplicationState>().requestedQuality;
    static inline bool& quitRequested = EngineContext::Part<ApplicationState>().quitRequested;
    static void Quit() { quitRequested = true; }
};
