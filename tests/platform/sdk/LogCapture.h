/*
 * Swaps spdlog's process-wide default logger for one that writes to memory, for as long as the
 * object lives, so that a test can count messages by their text.
 */
#pragma once
// Captures what spdlog's default logger writes during a test, and restores the logger after.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture()
        : previous_(spdlog::default_logger()),
          sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink_));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    // A copy would restore the previous logger a second time, at the wrong moment.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The ring holds 256 messages, so after more than that the oldest are missing here and in
    // Count.
    std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    /// Lines that contain `text`.
    int Count(const std::string& text) const {
        const auto lines = Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};
