#pragma once
// The haptics package: one short default vibration. It plays on the first SDL haptic device that
// can rumble and is otherwise a counted no-op (headless runs, tests, machines without one).
//
// On Android SDL lists the phone's own vibrator as a haptic device, so the pulse reaches the phone
// once the app's manifest holds android.permission.VIBRATE; SDL 2.26 needs no hint for that and
// offers none. On iOS SDL 2.26 reaches only game controllers, so there the pulse is counted only.
// On a desktop a rumbling gamepad, if one is plugged in, gives the pulse. In a browser page the pulse
// goes to navigator.vibrate where the browser has it (phones; Chrome only once the page was touched).

#include <cstdint>

class Haptics {
public:
    /// Strength 0..1 and length of the default pulse.
    static constexpr float kStrength = 0.6f;
    static constexpr uint32_t kPulseMilliseconds = 40;

    /// With `useDevice`, opens the first haptic device that can rumble (logged when there is none);
    /// either way the pulse count starts again from 0.
    static void Open(bool useDevice);
    static void Close();
    /// Plays the default pulse, or only counts it without a device.
    static void Vibrate();
    /// Pulses asked for since Open, whether or not a device played them.
    static int pulseCount();
    static bool hasDevice();
};
