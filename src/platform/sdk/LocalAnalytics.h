#pragma once
// The local analytics backend: every event becomes one JSON object, kept in memory (the last
// kKeptEvents, for tests and tools) and appended as one line to a file, normally analytics.jsonl
// in the player's data folder. A line looks like
//   {"category":"resource","flow":"Sink","currency":"Money","amount":4500,"itemType":"Default",
//    "itemId":"Money","userId":"3f…","seq":7,"ts":1718000000000}
// A file that cannot be opened or written (read-only folder, full disk, a FIFO in its place) is
// reported once; events then stay in memory only and the game carries on, and each later event tries
// the file again. Past kMaxFileBytes the file is renamed to analytics.jsonl.1 (replacing the one
// before) and a new one begun, so the log keeps between one and two files' worth of the latest events.
// Main thread only.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/IAnalytics.h"

class LocalAnalytics : public IAnalytics {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::size_t kKeptEvents = 4096;
    /// About 6,000 levels of events.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
    static constexpr std::string_view kOldSuffix = ".1";
    /// Milliseconds of a steady real-time clock; timers read it.
    using Clock = std::function<int64_t()>;

    /// Appends to `file` (no file when empty); timers use `clock` (default: the steady system clock),
    /// event times `wallClock` (default: the system's, in Unix milliseconds).
    explicit LocalAnalytics(std::filesystem::path file = {}, Clock clock = {}, Clock wallClock = {});
    /// The system's wall clock in Unix milliseconds: the default event time.
    static int64_t UnixMilliseconds();
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void SetCustomUserId(const std::string& id) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02 = {}, const std::string& progression03 = {},
                             std::optional<int> score = {}) override;
    void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void AddAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement,
                    std::optional<int64_t> durationMs = {}) override;
    void AddDesignEvent(const std::string& eventId, std::optional<float> value = {}) override;
    void StartTimer(const std::string& key) override;
    void PauseTimer(const std::string& key) override;
    void ResumeTimer(const std::string& key) override;
    int64_t StopTimer(const std::string& key) override;

    /// The events sent so far, oldest first (at most kKeptEvents).
    const std::deque<nlohmann::json>& events() const { return events_; }
    const std::string& userId() const { return userId_; }
    const std::filesystem::path& file() const { return file_; }
    /// False while writing the file fails.
    bool fileWorks() const { return !fileFailed_; }
    /// Tests: a smaller size at which the file is renamed aside.
    void SetMaxFileBytes(std::size_t bytes) { maxFileBytes_ = bytes; }

private:
    struct Timer {
        int64_t startedAt = 0;
        int64_t banked = 0;
        bool paused = false;
    };

    void Add(nlohmann::json event);
    void Send(nlohmann::json event);
    void Append(const nlohmann::json& event);
    bool OpenFile();
    void Rotate();
    void CloseFile();
    void FailFile(const std::string& why);

    std::filesystem::path file_;
    Clock clock_;
    Clock wallClock_;
    int fd_ = -1;
    std::size_t fileBytes_ = 0;
    std::size_t maxFileBytes_ = kMaxFileBytes;
    bool fileFailed_ = false;
    /// The last failed write may have left part of a line.
    bool lineCut_ = false;
    bool initialized_ = false;
    bool lateUserIdLogged_ = false;
    bool unknownTimerLogged_ = false;
    std::string userId_;
    int64_t sequence_ = 0;
    /// Reported before Initialize, sent by it.
    std::vector<nlohmann::json> early_;
    std::deque<nlohmann::json> events_;
    std::map<std::string, Timer> timers_;
};
