#pragma once
// The platform window and its GL ES 3.0 context, on a desktop (SDL2 window), on a phone
// (SDL2 full-screen surface) or headless (SDL's offscreen video driver with Mesa's EGL, or
// a bare EGL pbuffer when that driver is missing), plus the events the game cares about:
// the pointer, the drawable size, quitting and going to the background.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct HostOptions {
    /// No window: render offscreen (tests, screenshots, CI). Needs no X server or DISPLAY.
    bool headless = false;
    /// Window size in screen units (pixels on a normal-DPI display); headless: the drawable size.
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    /// Wait for the display's refresh on Present().
    bool vsync = false;
};

class HostEglSurface;
struct SDL_Window;
union SDL_Event;

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Opens a window (SDL2, GL ES 3.0 context, portrait, resizable, high-DPI aware) or, headless, an
    /// offscreen context (SDL's "offscreen" video driver + Mesa; no X server, no DISPLAY).
    /// false + a one-line `error` on failure.
    bool Open(const HostOptions& options, std::string& error);
    /// Pumps SDL events: the pointer (mouse or first finger) goes to Input::Feed in drawable pixels
    /// from the bottom-left, size changes to Screen::width/height, app backgrounding and focus loss to
    /// onPause(true) and coming back to onPause(false). false once quitting was asked for (window
    /// closed, SIGINT/SIGTERM, the system terminating the app).
    bool PumpEvents();
    /// Writes the current back buffer (call before Present) as an RGB PNG at the drawable size.
    bool SaveScreenshot(const std::string& path, std::string& error);
    /// Swaps buffers (headless: glFinish).
    void Present();
    /// Called when the app loses or regains the foreground (true = paused), once per change.
    std::function<void(bool)> onPause;
    /// The app lost (true) or regained the foreground as something besides SDL saw it (a browser
    /// page hidden or shown); onPause follows once per change, whoever noticed first.
    void SetPaused(bool paused);
    /// Called from SDL's event filter the moment the system says the app is about to go to the
    /// background, possibly on another thread: save quickly here, the system gives little time.
    std::function<void()> onWillEnterBackground;
    bool IsOpen() const;

private:
    void Close();
    bool OpenSdlWindow(const HostOptions& options, std::string& error);
    bool OpenEglFallback(const HostOptions& options, std::string& error);
    void UpdateDrawableSize();
    void HandleEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<HostEglSurface> egl_;
    bool headless_ = false;
    bool open_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    bool videoStarted_ = false;
    int64_t activeFinger_ = -1;  // the finger that drives the pointer; -1 = none
};
