/*
 * Opens a GL ES context through SDL, or through a bare EGL surface when a headless open fails
 * there, and turns SDL's events into pointer input, screen size, pause and quit state. Open builds
 * everything and Close undoes whatever part of it exists, so a failed Open and the destructor
 * share one clean-up path. In between, PumpEvents is called repeatedly to drain the queue, and
 * Present ends each drawn frame. The signal flag and the saved signal handlers are shared by the
 * whole process, so only one Host should be open at a time.
 */
#include "platform/app/Host.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <csignal>

#include "platform/app/GlContextRequest.h"
#include "platform/app/HostEglSurface.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/render/GlContext.h"

namespace {

// Set from the signal handler; PumpEvents turns it into a quit.
volatile std::sig_atomic_t interrupted = 0;

// Only sets a flag, since a signal can interrupt code at a point where little else may be called.
void OnInterrupt(int) {
    interrupted = 1;
}

// The handlers in place before Open, which Close puts back.
struct SignalHandlers {
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
};
SignalHandlers savedSignals;

// SDL calls the filter on the thread that posts the event; on phones the backgrounding notice
// must be handled right there, before the system suspends the process.
int EventFilter(void* userData, SDL_Event* event) {
    if (event->type == SDL_APP_WILLENTERBACKGROUND) {
        auto* host = static_cast<Host*>(userData);
        if (host->onWillEnterBackground) host->onWillEnterBackground();
    }
    // Non-zero keeps the event in the queue, so HandleEvent still gets it later.
    return 1;
}

// Called before SDL's video starts, because some hints are read only while it initialises.
void SetMobileHints() {
    // One finger must count once: touches don't fake mouse clicks, and the mouse doesn't fake touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button arrives as a key instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_IOS_HIDE_HOME_INDICATOR, "2");
    // Losing focus to a notification must not minimise a full-screen game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Ringroll");
}

}  // namespace

// The constructor and destructor are defined here, not in the header, because the unique_ptr
// member needs the complete HostEglSurface type to delete it.
Host::Host() = default;

Host::~Host() {
    Close();
}

bool Host::IsOpen() const {
    return open_;
}

bool Host::Open(const HostOptions& options, std::string& error) {
    // Opening again replaces what was open, and the flags below start from a closed state.
    Close();
    if (options.width <= 0 || options.height <= 0) {
        error = "host: window size must be positive, got " + std::to_string(options.width) + "x" +
                std::to_string(options.height);
        return false;
    }
    headless_ = options.headless;
    SetMobileHints();
    // The override priority makes this win over an SDL_VIDEODRIVER environment variable. A
    // windowed open resets the hint, or the choice of an earlier headless open would stick.
    if (headless_)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    std::string sdlError;
    bool opened = OpenSdlWindow(options, sdlError);
    if (!opened && headless_) {
        std::string eglError;
        opened = OpenEglFallback(options, eglError);
        // Both reasons are kept, joined by a semicolon, since either route could have served.
        if (!opened) sdlError += "; " + eglError;
    }
    if (!opened) {
        error = "host: " + sdlError;
        Close();
        return false;
    }

    GlContext::BeginNewContext();
    SDL_SetEventFilter(EventFilter, this);
    savedSignals.previousInt = InstallInterruptingHandler(SIGINT, OnInterrupt);
    savedSignals.previousTerm = InstallInterruptingHandler(SIGTERM, OnInterrupt);
    // Clears a signal left from an earlier session, which would otherwise end this one at its
    // first PumpEvents.
    interrupted = 0;
    quitting_ = false;
    paused_ = false;
    open_ = true;
    UpdateDrawableSize();
    float ddpi = 0.0f;
    // Without a window, or when the display reports no density, Screen::dpi keeps the value it
    // had.
    if (window_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0.0f)
        Screen::dpi = ddpi;
    spdlog::info("host: {} GL context {} on {}, drawable {}x{}", headless_ ? "headless" : "windowed",
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), Screen::width, Screen::height);
    return true;
}

bool Host::OpenSdlWindow(const HostOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return false;
    }
    // Recorded as soon as the subsystems are up, so that Close shuts them down even if the window
    // or context fails below.
    videoStarted_ = true;
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    RequestGameGlContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Ringroll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create a GL ES 3.0 context: ") + SDL_GetError();
        // With window_ null again, a following EGL fallback takes its drawable size from the EGL
        // surface.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so it is set after MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return true;
}

// Tried only for a headless open whose SDL window failed. If SDL's video had started before that
// failure, its event queue is already running and is reused.
bool Host::OpenEglFallback(const HostOptions& options, std::string& error) {
    // Events still come through SDL even with no video driver.
    if (!videoStarted_ && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL events init failed: ") + SDL_GetError();
        return false;
    }
    if (!videoStarted_) videoStarted_ = true;
    egl_ = HostEglSurface::Create(options.width, options.height, error);
    return egl_ != nullptr;
}

// Can be called at any stage and more than once: each piece is released only if it exists, then
// marked as gone. The filter and signal handlers depend on open_ because Open installs them only
// after a context was made.
void Host::Close() {
    if (open_) {
        // The filter holds a raw pointer to this Host, so it must be removed before the object
        // goes away.
        SDL_SetEventFilter(nullptr, nullptr);
        std::signal(SIGINT, savedSignals.previousInt);
        std::signal(SIGTERM, savedSignals.previousTerm);
        // Runs while the context still exists; the context in turn is deleted before its window.
        GlContext::EndContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    egl_.reset();
    context_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
    open_ = false;
    activeFinger_ = -1;
}

void Host::UpdateDrawableSize() {
    int w = 0, h = 0;
    if (window_) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    } else if (egl_) {
        w = egl_->width();
        h = egl_->height();
    }
    // A zero size is ignored and the last good one stays, so Screen never takes on an empty
    // drawable from here.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

void Host::SetPaused(bool paused) {
    // Leaving the app can bring several events, such as focus lost, minimised and background; only
    // the first gets past this test.
    if (paused == paused_) return;
    paused_ = paused;
    if (onPause) onPause(paused);
}

bool Host::PumpEvents() {
    if (!open_) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    // Once set, quitting_ stays set until the next Open, so later calls keep returning false.
    if (interrupted) quitting_ = true;
    return !quitting_;
}

void Host::HandleEvent(const SDL_Event& event) {
    // Mouse coordinates are in window units; on high-DPI screens the drawable has more pixels.
    auto fromWindow = [this](int x, int y) {
        // Scales to drawable pixels and flips y to count from the bottom. In a 360x640 window with
        // a 720x1280 drawable, the mouse at (90, 160) becomes (180, 1280 - 320) = (180, 960).
        // Without a window the scale is 1.
        int ww = Screen::width, wh = Screen::height;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        float sx = static_cast<float>(Screen::width) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(Screen::height) / static_cast<float>(std::max(wh, 1));
        return Vector2(static_cast<float>(x) * sx,
                       static_cast<float>(Screen::height) - static_cast<float>(y) * sy);
    };
    // Touches arrive as shares of the window from its top-left, so (0.25, 0.25) on a 720x1280
    // drawable is (180, 960).
    auto fromTouch = [](float x, float y) {
        return Vector2(x * static_cast<float>(Screen::width),
                       (1.0f - y) * static_cast<float>(Screen::height));
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitting_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateDrawableSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Skips mouse events that SDL makes up from touches, which the finger cases already
            // handle.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Input::Feed({PointerAction::Down, fromWindow(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Input::Feed({PointerAction::Up, fromWindow(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Moves are passed on whether or not a button is held.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Feed({PointerAction::Move, fromWindow(event.motion.x, event.motion.y)});
            break;
        case SDL_FINGERDOWN:
            if (activeFinger_ != -1) break;  // one-finger game: later fingers are ignored
            activeFinger_ = event.tfinger.fingerId;
            Input::Feed({PointerAction::Down, fromTouch(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.fingerId != activeFinger_) break;
            Input::Feed({PointerAction::Move, fromTouch(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (event.tfinger.fingerId != activeFinger_) break;
            // Frees the pointer for the next finger that goes down. A second finger already
            // resting on the screen stays ignored until it is lifted and put down again.
            activeFinger_ = -1;
            Input::Feed({PointerAction::Up, fromTouch(event.tfinger.x, event.tfinger.y)});
            break;
        default:
            break;
    }
}

bool Host::SaveScreenshot(const std::string& path, std::string& error) {
    if (!open_) {
        error = "screenshot " + path + ": no GL context is open";
        return false;
    }
    return Screenshot::SaveBackBuffer(path, Screen::width, Screen::height, error);
}

void Host::Present() {
    if (!open_) return;
    // A headless run has no visible window to swap, so it waits for the GL work to finish instead.
    if (headless_ || !window_)
        glFinish();
    else
        SDL_GL_SwapWindow(window_);
}
