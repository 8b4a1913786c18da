#pragma once
// Plays the game the way a person would, through pointer events only: it taps to
// start the run, then presses, drags and releases to hold the roll the road ahead
// needs. It reads the scene as a player reads the screen: the special stretches
// and their kinds (a stick way's rails by their turn), the obstacles and which
// side of the road they stand on, and how long each half of the ring is. It
// prints one line per level played and ends the app when done.
//
// Its play is one timed sequence: wait, tap, steer every frame until the level
// ends, report, and go on to the next level while there is one to start.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class Autopilot : public Component {
public:
    /// Seconds of menu time before the start tap, as a player would pause.
    float startDelay = 0.5f;
    /// Roll error in degrees the autopilot tolerates before it steers.
    float deadZone = 1.5f;
    /// Longest run it waits for before it gives up on a level, in seconds.
    float giveUpAfter = 240.0f;
    /// Metres ahead of the runner it looks to take up the next stretch's lean.
    float lookAhead = 5.0f;
    /// Metres before an obstacle it leans away, and after it it stays leaned.
    float obstacleAhead = 14.0f;
    float obstacleBehind = 3.0f;
    /// Degrees it leans away from an obstacle's side of the road.
    float dodgeRoll = 40.0f;
    /// Tap to start and never steer: the run a player who never touches the screen gets.
    bool idle = false;
    /// Levels to play in a row.
    int levels = 1;

    void Start() override;

    /// The roll the road under and ahead of the runner needs, degrees in (-180, 180].
    float TargetRoll() const;
    /// The runner's roll, degrees in (-180, 180].
    float CurrentRoll() const;

private:
    /// A special stretch as the autopilot sees it.
    struct Stretch {
        float from, to;
        int kind;
        float stickAngle;
    };
    struct Hazard {
        float z, x;
    };

    Sequence Play();
    /// Plays the level on screen to its end; false when it never started.
    Sequence PlayLevel();
    void ReadRoad();
    float RollFor(const Stretch& stretch) const;
    void Steer();
    void Press(float dx);
    void Release();
    void Tap();
    void Report(const char* line) const;

    std::vector<Stretch> stretches_;
    std::vector<Hazard> hazards_;
    bool holding_ = false;
    float pointerX_ = 0.0f;
};
