#pragma once
// Plays the game the way a person would: after a pause on the menu it taps the
// menu's play zone where the scene shows it, then presses, drags and
// releases to hold the ring at its target roll. It prints one line for the level it
// plays and ends the app.

#include <string>

#include "platform/core/Component.h"

class Autopilot : public Component {
public:
    /// Seconds of menu time before the start tap, as a player would pause.
    float startDelay = 0.5f;
    /// Roll error in degrees the autopilot tolerates before it steers.
    float deadZone = 1.5f;
    /// Longest run it waits for before it gives up on a level, in seconds.
    float giveUpAfter = 240.0f;

    void Update() override;

    /// The roll it steers towards, degrees in (-180, 180]. It reads no road yet, so this is
    /// always 0: the ring held upright.
    float TargetRoll() const;
    /// The runner's roll, degrees in (-180, 180].
    float CurrentRoll() const;

private:
    /// Presses the middle of the main menu's play zone, or lifts the finger from it.
    void TapPlayZone();
    void Steer();
    void Press(float dx);
    void Release();
    void Report(const std::string& line);

    enum class Phase { Menu, Running, Done };
    Phase phase_ = Phase::Menu;
    float menuTime_ = 0.0f;
    float runTime_ = 0.0f;
    bool holding_ = false;
    float pointerX_ = 0.0f;
};
