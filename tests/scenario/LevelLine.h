#pragma once
// The autopilot's line for one level played: "level 3: won coins=11 ... time=26.9 paid=44" or
// "level 6: failed at=44.7 time=5.0" (" skipped" when a video skipped the level), each ending in the
// ring's counts " combos=0 smashes=0 breaks=1 short=0".

#include <optional>
#include <string>

struct LevelLine {
    int level = 0;
    bool won = false;
    bool skipped = false;
    int paid = 0;

    /// The level the game plays after this one: the next after a win or a skip, the same after a fail.
    int Next() const { return level + (won || skipped ? 1 : 0); }
};

/// `line` read as a level line; nothing when it is not one.
std::optional<LevelLine> ParseLevelLine(const std::string& line);
