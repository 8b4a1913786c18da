/*
 * Turns each reported event into a JSON object, appends it as one line to a local file and keeps
 * the latest ones in memory. The Add...Event methods build the object and pass it to Add, which
 * holds it back until Initialize; from then on Send stamps it and Append writes it. File trouble
 * never reaches the caller: it is logged, the descriptor is closed and the next event opens the
 * file again. The named timers stand apart from this path and only measure time.
 */
#include "platform/sdk/LocalAnalytics.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/data/AtomicFile.h"

using nlohmann::json;

namespace {

// Timers use the steady clock, so a change of the system's date or time cannot distort a measured
// span; the events' timestamps use the wall clock instead.
int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* NameOf(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        case ProgressionStatus::Undefined:
            break;
    }
    return "Undefined";
}

const char* NameOf(ResourceFlow flow) {
    switch (flow) {
        case ResourceFlow::Source:
            return "Source";
        case ResourceFlow::Sink:
            return "Sink";
        case ResourceFlow::Undefined:
            break;
    }
    return "Undefined";
}

const char* NameOf(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Undefined:
            break;
    }
    return "Undefined";
}

const char* NameOf(AdType type) {
    switch (type) {
        case AdType::Video:
            return "Video";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Playable:
            return "Playable";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Banner:
            return "Banner";
        case AdType::Undefined:
            break;
    }
    return "Undefined";
}

}  // namespace

// An empty clock is replaced by the real one, so callers pass a clock only to control time
// themselves.
LocalAnalytics::LocalAnalytics(std::filesystem::path file, Clock clock, Clock wallClock)
    : file_(std::move(file)),
      clock_(clock ? std::move(clock) : Clock(SteadyMilliseconds)),
      wallClock_(wallClock ? std::move(wallClock) : Clock(&LocalAnalytics::UnixMilliseconds)) {}

int64_t LocalAnalytics::UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalAnalytics::~LocalAnalytics() {
    CloseFile();
}

void LocalAnalytics::SetCustomUserId(const std::string& id) {
    if (initialized_) {
        if (!lateUserIdLogged_)
            spdlog::warn("analytics: the user id is set before Initialize; \"{}\" ignored", id);
        lateUserIdLogged_ = true;
        return;
    }
    // Send reads the id when an event goes out, so events reported before this call carry it too.
    userId_ = id;
}

void LocalAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    // Sent ahead of the early events, so the session start has the lowest sequence number.
    Send({{"category", "session_start"}});
    // The exchange leaves the early list empty while its former content is sent in the order
    // reported.
    for (json& event : std::exchange(early_, {}))
        Send(std::move(event));
}

void LocalAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, const std::string& progression03,
                                         std::optional<int> score) {
    json event = {{"category", "progression"}, {"status", NameOf(status)}, {"progression01", progression01}};
    // Optional parts are left out of the object rather than written as empty values.
    if (!progression02.empty()) event["progression02"] = progression02;
    if (!progression03.empty()) event["progression03"] = progression03;
    if (score) event["score"] = *score;
    Add(std::move(event));
}

void LocalAnalytics::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                      const std::string& itemType, const std::string& itemId) {
    Add({{"category", "resource"},
         {"flow", NameOf(flow)},
         {"currency", currency},
         {"amount", amount},
         {"itemType", itemType},
         {"itemId", itemId}});
}

void LocalAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                const std::string& placement, std::optional<int64_t> durationMs) {
    json event = {{"category", "ads"},
                  {"action", NameOf(action)},
                  {"adType", NameOf(type)},
                  {"sdkName", sdkName},
                  {"placement", placement}};
    if (durationMs) event["durationMs"] = *durationMs;
    Add(std::move(event));
}

void LocalAnalytics::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
    json event = {{"category", "design"}, {"eventId", eventId}};
    if (value) event["value"] = *value;
    Add(std::move(event));
}

void LocalAnalytics::StartTimer(const std::string& key) {
    // Overwrites a timer of the same name, dropping the time it had gathered and any pause.
    timers_[key] = Timer{clock_(), 0, false};
}

void LocalAnalytics::PauseTimer(const std::string& key) {
    const auto it = timers_.find(key);
    if (it == timers_.end() || it->second.paused) return;
    // Banks the stretch since the last start or resume. The check above keeps a second pause from
    // banking it twice.
    it->second.banked += clock_() - it->second.startedAt;
    it->second.paused = true;
}

void LocalAnalytics::ResumeTimer(const std::string& key) {
    const auto it = timers_.find(key);
    if (it == timers_.end() || !it->second.paused) return;
    it->second.startedAt = clock_();
    it->second.paused = false;
}

int64_t LocalAnalytics::StopTimer(const std::string& key) {
    const auto it = timers_.find(key);
    if (it == timers_.end()) {
        if (!unknownTimerLogged_) spdlog::warn("analytics: timer \"{}\" was never started", key);
        unknownTimerLogged_ = true;
        return 0;
    }
    const Timer& timer = it->second;
    // Started at 1000, paused at 1400, resumed at 2000 and stopped at 2500, a timer has 400 banked
    // and 500 running, so it returns 900. While paused only the banked part counts, as startedAt
    // is then out of date.
    const int64_t elapsed = timer.banked + (timer.paused ? 0 : clock_() - timer.startedAt);
    timers_.erase(it);
    return elapsed;
}

void LocalAnalytics::Add(json event) {
    if (initialized_) {
        Send(std::move(event));
    } else {
        early_.push_back(std::move(event));
    }
}

// The sequence number and the time are those of sending, so an event held back until Initialize
// carries the time of Initialize, not the time it was reported.
void LocalAnalytics::Send(json event) {
    event["userId"] = userId_;
    event["seq"] = ++sequence_;
    event["ts"] = wallClock_();
    Append(event);
    events_.push_back(std::move(event));
    // Drops the oldest event once the limit is passed, so memory stays bounded however long the
    // session runs. Whether the file took the event makes no difference here.
    if (events_.size() > kKeptEvents) events_.pop_front();
}

void LocalAnalytics::Append(const json& event) {
    if (file_.empty()) return;
    const std::string line = event.dump() + "\n";
    // Rotates before a line that would pass the limit, so no line is split between two files. With
    // a limit of 1000 and 950 bytes written, a line of 60 rotates and one of 50 still fits. A line
    // longer than the limit is still written whole.
    if (fd_ >= 0 && fileBytes_ + line.size() > maxFileBytes_) Rotate();
    // The descriptor is closed at the first event, after a rotation and after a failure; all three
    // reopen here.
    if (fd_ < 0 && !OpenFile()) return;
    // A line cut short by a failed write is ended first, so that it spoils no other.
    const std::string bytes = lineCut_ ? "\n" + line : line;
    if (const int err = AtomicFile::WriteAll(fd_, bytes)) {
        lineCut_ = true;
        FailFile(std::strerror(err));
        return;
    }
    // Cleared only after a complete write, so the extra line break is repeated until one succeeds.
    lineCut_ = false;
    fileBytes_ += bytes.size();
    if (fileFailed_) spdlog::info("analytics: writing {} works again", file_.string());
    fileFailed_ = false;
}

bool LocalAnalytics::OpenFile() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    fd_ = AtomicFile::OpenRegular(file_, O_WRONLY | O_APPEND | O_CREAT, error);
    // A descriptor whose size cannot be read counts as a failure as well; FailFile then closes it.
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        FailFile(fd_ < 0 ? error : std::strerror(errno));
        return false;
    }
    // Counting starts from the size found on disk, so lines left by earlier sessions count towards
    // the limit.
    fileBytes_ = static_cast<std::size_t>(info.st_size);
    return true;
}

// Closes the file first so that the next write opens a fresh one under the original name. The
// rename replaces an earlier moved-aside file, so only one is kept. If it fails, Append reopens
// the same file and carries on at its end.
void LocalAnalytics::Rotate() {
    CloseFile();
    std::filesystem::path old = file_;
    old += kOldSuffix;
    std::error_code ec;
    std::filesystem::rename(file_, old, ec);
    if (ec) spdlog::warn("analytics: cannot move {} aside ({}); it grows on", file_.string(), ec.message());
}

void LocalAnalytics::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    // The -1 marks the file as closed, which prevents a second close and makes Append open it
    // again.
    fd_ = -1;
}

void LocalAnalytics::FailFile(const std::string& why) {
    // Reported once while it fails; the next event tries the file again.
    if (!fileFailed_) {
        spdlog::error("analytics: cannot write {} ({}); events are kept in memory while it fails",
                      file_.string(), why);
    }
    fileFailed_ = true;
    CloseFile();
}
