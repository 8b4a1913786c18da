/*
 * Turns a JSON list of timed pointer events into input for the game. Load reads the file and hands
 * its text to Parse, which checks each entry and leaves the events sorted by time. FeedUntil then
 * walks that list with a cursor, so it relies on the sorting and on being called with a time that
 * moves forward.
 */
#include "platform/app/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/PointerRange.h"
#include "platform/data/AtomicFile.h"

namespace {

bool ReadAction(const std::string& type, PointerAction& action) {
    if (type == "down") {
        action = PointerAction::Down;
    } else if (type == "move") {
        action = PointerAction::Move;
    } else if (type == "up") {
        action = PointerAction::Up;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool ScriptedInput::Load(const std::string& path, std::string& error) {
    // A FIFO or device would block or never end; the size cap keeps a runaway file out of memory.
    std::string text;
    if (AtomicFile::Read(path, kMaxFileBytes, text, error) != AtomicFile::ReadStatus::Ok) {
        // A missing file can come back without a message, and callers are promised one.
        if (error.empty()) error = path + ": no such file";
        return false;
    }
    return Parse(text, path, error);
}

bool ScriptedInput::Parse(const std::string& text, const std::string& source, std::string& error) {
    events_.clear();
    next_ = 0;
    // The false turns exceptions off, so a syntax error comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = source + ": not valid JSON";
        return false;
    }
    if (!doc.is_array()) {
        error = source + ": expected a list of pointer events";
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        const std::string where = source + ": /" + std::to_string(i);
        // The order matters: each key is known to exist before it is read, since indexing a const
        // object by an absent key is undefined.
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("type") ||
            !e["type"].is_string() || !e.contains("x") || !e["x"].is_number() || !e.contains("y") ||
            !e["y"].is_number()) {
            error = where + ": expected {\"t\": seconds, \"type\": \"down|move|up\", \"x\": px, \"y\": px}";
            return false;
        }
        TimedEvent timed;
        timed.time = e["t"].get<double>();
        // Written as a negated range so that a NaN would be refused too; 0 is allowed, 1.0e7 is
        // not.
        if (!(timed.time >= 0.0 && timed.time < 1.0e7)) {
            error = where + "/t: time out of range";
            return false;
        }
        if (!ReadAction(e["type"].get<std::string>(), timed.event.action)) {
            error = where + "/type: expected \"down\", \"move\" or \"up\"";
            return false;
        }
        for (const char* axis : {"x", "y"}) {
            // Checked as a double, before the value is narrowed to float below.
            const double value = e[axis].get<double>();
            if (!(std::abs(value) <= PointerEvent::kMaxCoordinate)) {
                error =
                    where + "/" + axis + ": " + e[axis].dump() + " pixels is outside " + PointerRangeText();
                return false;
            }
        }
        timed.event.position = {e["x"].get<float>(), e["y"].get<float>()};
        events_.push_back(timed);
    }
    // Stable, so entries with equal times keep their file order: a down and an up both at 0.5 stay
    // a press followed by a release.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    return true;
}

// Each event is fed once. With events at 0.5, 0.6 and 0.9, a call at 0.7 feeds the first two and
// the next call starts from the third.
void ScriptedInput::FeedUntil(double now) {
    while (next_ < events_.size() && events_[next_].time <= now)
        Input::Feed(events_[next_++].event);
}
