#pragma once
// Pointer events played back from a JSON file (--input), at their times:
//   [ {"t": 0.5, "type": "down", "x": 360, "y": 400}, {"t": 0.6, "type": "move", "x": 420, "y": 400}, ... ]
// t is in seconds of real time since the start; x and y are pixels from the
// bottom-left corner, as the game reads the pointer, within +-100000.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Input.h"

class ScriptedInput {
public:
    /// Larger files are refused: a script of a few minutes' events is far smaller.
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

    struct TimedEvent {
        double time = 0.0;
        PointerEvent event;
    };

    /// Reads the file; false with a one-line `error` naming the file and entry.
    bool Load(const std::string& path, std::string& error);
    /// Parses JSON text; `source` names it in errors.
    bool Parse(const std::string& text, const std::string& source, std::string& error);
    /// Queues every event due by `now` (seconds).
    void FeedUntil(double now);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<TimedEvent> events_;
    size_t next_ = 0;
};
