/*
 * Plays one fixed vibration pulse through an SDL haptic device or, in a browser build, through the
 * page, and counts each request either way. Open picks the output, Vibrate uses whatever Open left
 * in the shared state, and Close releases it. Without an output, Vibrate still counts.
 */
#include "platform/sdk/Haptics.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A phone's browser vibrates the phone itself; SDL lists no haptic device in a page. Browsers refuse
// (and complain in the console) until the page has been touched, so no pulse is asked before that.
EM_JS(int, PageCanVibrate, (), { return typeof navigator.vibrate == 'function' ? 1 : 0; });
EM_JS(void, VibratePage, (int milliseconds), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
});
#endif

namespace {

struct Device {
    SDL_Haptic* haptic = nullptr;
    /// The browser's navigator.vibrate plays the pulse.
    bool page = false;
    // Set only after this code's own SDL_InitSubSystem succeeded, so that Close balances exactly
    // that call.
    bool subsystemStarted = false;
    int pulses = 0;
};

Device& State() {
    static Device device;
    return device;
}

#ifndef __EMSCRIPTEN__
// Returns the first device that both supports rumble and initialises it, left open for the caller
// to close; each device that fails the test is closed before the next is tried. Null when none
// passes.
SDL_Haptic* OpenRumble() {
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
        SDL_HapticClose(haptic);
    }
    return nullptr;
}
#endif

}  // namespace

void Haptics::Open(bool useDevice) {
    // Releases what an earlier Open took, so opening twice leaks neither a device nor a subsystem
    // start.
    Close();
    Device& device = State();
    device.pulses = 0;
    if (!useDevice) return;
#ifdef __EMSCRIPTEN__
    device.page = PageCanVibrate() != 0;
    if (!device.page) spdlog::info("haptics: this browser cannot vibrate; vibration is counted only");
#else
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        spdlog::info("haptics: unavailable ({}); vibration is counted only", SDL_GetError());
        return;
    }
    device.subsystemStarted = true;
    device.haptic = OpenRumble();
    if (!device.haptic) spdlog::info("haptics: no device can vibrate; vibration is counted only");
#endif
}

// The device is closed before its subsystem is shut down. Resetting each field makes a second call
// harmless, and the pulse count survives until the next Open.
void Haptics::Close() {
    Device& device = State();
    if (device.haptic) SDL_HapticClose(device.haptic);
    device.haptic = nullptr;
    device.page = false;
    if (device.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    device.subsystemStarted = false;
}

void Haptics::Vibrate() {
    Device& device = State();
    ++device.pulses;
    if (device.haptic) SDL_HapticRumblePlay(device.haptic, kStrength, kPulseMilliseconds);
#ifdef __EMSCRIPTEN__
    if (device.page) VibratePage(static_cast<int>(kPulseMilliseconds));
#endif
}

int Haptics::pulseCount() {
    return State().pulses;
}

bool Haptics::hasDevice() {
    return State().haptic != nullptr || State().page;
}
