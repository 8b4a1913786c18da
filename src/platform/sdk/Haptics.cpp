#include "platform/sdk/Haptics.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "platform/core/EngineContext.h"

namespace {

struct Device {
    SDL_Haptic* haptic = nullptr;
    bool subsystemStarted = false;
    int pulses = 0;
};

// Run state: the runtime closes the device before the context starts fresh.
Device& State() {
    return EngineContext::Part<Device>();
}

SDL_Haptic* OpenRumble() {
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
        SDL_HapticClose(haptic);
    }
    return nullptr;
}

}  // namespace

void Haptics::Open(bool useDevice) {
    Close();
    Device& device = State();
    device.pulses = 0;
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        spdlog::info("haptics: unavailable ({}); vibration is counted only", SDL_GetError());
        return;
    }
    device.subsystemStarted = true;
    device.haptic = OpenRumble();
    if (!device.haptic) spdlog::info("haptics: no device can vibrate; vibration is counted only");
}

void Haptics::Close() {
    Device& device = State();
    if (device.haptic) SDL_HapticClose(device.haptic);
    device.haptic = nullptr;
    if (device.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    device.subsystemStarted = false;
}

void Haptics::Vibrate() {
    Device& device = State();
    ++device.pulses;
    if (device.haptic) SDL_HapticRumblePlay(device.haptic, kStrength, kPulseMilliseconds);
}

int Haptics::pulseCount() {
    return State().pulses;
}

bool Haptics::hasDevice() {
    return State().haptic != nullptr;
}
