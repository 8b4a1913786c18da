#pragma once
// Prints one line per level played, whoever plays it (a person, a replay or the autopilot), on
// stdout as the level's result screens hand back to the main menu:
//   level 3: won coins=11 parts=8 keys=1 multiplier=2.2 time=26.9 paid=22 combos=1 smashes=2 breaks=0 short=0
//   level 4: failed at=118.5 time=20.3 skipped combos=0 smashes=0 breaks=1 short=1
// The run's time counts from the frame the run starts to the frame it ends; the counts and the
// multiplier are read as the result screen shows; "paid" is what the result screens (and a chest
// visit) added to the coins, "skipped" a failed level left behind through its video. Last come what
// the ring went through: the combos it closed, the obstacles it smashed in them, the exit gates at
// which it lost parts, and whether the run failed on a half too short for its lean ("short=1") rather
// than on a wrong tilt or an obstacle.
//
// It watches the game as a sequence, so it reads the game at the same point of each frame as the
// autopilot does, and the lines of a replayed session are those of the session recorded.

#include <string>

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class ResultReporter : public Component {
public:
    static inline ResultReporter* Instance = nullptr;

    void Awake() override;
    void Start() override;
    /// Counts what the ring goes through while a run is on.
    void Update() override;
    void OnDestroy() override;

    /// Prints the line of the level under way now, as far as it got (the result screen's tail if it
    /// showed), when the play stops before the main menu comes back; nothing outside a finished level.
    void FlushLevel();
    /// Prints a line on the results' output.
    static void Print(const std::string& line);

private:
    enum class Stage { Waiting, Running, Ended, OnResult };

    Sequence Watch();
    std::string ResultLine() const;
    std::string ResultTail() const;
    std::string RingTail() const;

    Stage stage_ = Stage::Waiting;
    int level_ = 0;
    double started_ = 0.0;
    float runTime_ = 0.0f;
    float at_ = 0.0f;
    bool won_ = false;
    std::string line_;
    int moneyBefore_ = 0;
    /// What the ring went through in the run, and what it was on the frame before.
    int combos_ = 0, smashes_ = 0, breaks_ = 0;
    bool short_ = false;
    bool comboBefore_ = false;
    int partsBefore_ = 0, obstaclesBefore_ = 0;
};
