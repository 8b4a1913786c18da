/*
 * Writes a running session to a replay file as it is played. Open comes first, then
 * KeepStartFiles, then Begin, which writes the header; after that Paused collects changes of
 * foreground and Frame writes them out with the next frame's line. Finish adds the end line and
 * closes the file. All text goes through Write, which keeps the checksum in step with the file.
 */
#include "platform/replay/SessionRecorder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/data/AtomicFile.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/SystemInfo.h"

SessionRecorder::~SessionRecorder() {
    Finish();
}

namespace {

/// The files the game keeps in its data folder, which a recording must not be written over.
bool IsTheGamesOwnFile(const std::filesystem::path& path, const std::filesystem::path& prefsDir) {
    if (prefsDir.empty()) return false;
    std::vector<std::string> names(ReplayFile::StartFileNames().begin(), ReplayFile::StartFileNames().end());
    names.emplace_back(Prefs::kLockFileName);
    names.emplace_back(LocalAnalytics::kFileName);
    names.emplace_back(SystemInfo::kDeviceIdFile);
    std::error_code ec;
    // Resolves links and dot segments, so another spelling of the same path is still recognised;
    // the file need not exist yet.
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    for (const std::string& name : names) {
        std::error_code ignored;
        if (!ec && target == std::filesystem::weakly_canonical(prefsDir / name, ignored)) return true;
    }
    return false;
}

}  // namespace

bool SessionRecorder::Open(const std::filesystem::path& path, const std::filesystem::path& prefsDir,
                           std::string& error) {
    // Must come before fopen, whose "wb" mode would already have emptied the file.
    if (IsTheGamesOwnFile(path, prefsDir)) {
        error = path.string() + " is one of the player's own saved files; record into another file";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

// Must run before Begin, which moves these files into the header. A missing file is normal and
// passes silently; another failure costs a warning, not the recording.
void SessionRecorder::KeepStartFiles(const std::filesystem::path& prefsDir) {
    for (const std::string& name : ReplayFile::StartFileNames()) {
        ReplayStartFile file{name, {}};
        std::string error;
        const auto status = AtomicFile::Read(prefsDir / name, Prefs::kMaxFileBytes, file.bytes, error);
        if (status == AtomicFile::ReadStatus::Ok) {
            startFiles_.push_back(std::move(file));
        } else if (status != AtomicFile::ReadStatus::Missing) {
            spdlog::warn("--record: {}; the replay starts without it", error);
        }
    }
}

void SessionRecorder::Begin(ReplayHeader header) {
    header.deviceId = SystemInfo::deviceUniqueIdentifier;
    header.memoryMb = SystemInfo::systemMemorySize;
    header.decimalSeparator = SystemInfo::decimalSeparator;
    header.files = std::move(startFiles_);
    // The size later frames are compared with: after a 720x1280 window, a first frame of 720x1000
    // writes "s 720 1000" and a second one writes no size.
    size_ = header.window;
    Write(ReplayFile::HeaderText(header));
}

void SessionRecorder::Paused(bool paused) {
    pauses_.push_back(paused);
}

void SessionRecorder::Frame(float seconds, PixelSize size, const std::vector<PointerEvent>& events) {
    if (!file_) return;
    // Ending here keeps the file within what the parser accepts; later calls find no open file and
    // return.
    if (frames_ >= ReplayFile::kMaxFrames) {
        spdlog::warn("--record: {} holds the most frames a replay reads ({}); the recording ends here",
                     path_.string(), ReplayFile::kMaxFrames);
        Finish();
        return;
    }
    ReplayFrame frame;
    // Past the cap a frame counts as long as the cap: the frame loop takes a third of a second at most.
    frame.seconds = std::min(seconds, ReplayFile::kMaxFrameSeconds);
    if (size != size_) frame.resized = size;
    size_ = size;
    frame.pauses = std::exchange(pauses_, {});
    frame.events = events;
    Write(ReplayFile::FrameLine(frame));
    ++frames_;
}

void SessionRecorder::Finish() {
    if (!file_) return;
    // The end line is built before Write adds it to the checksum, so it carries the sum of the
    // text before it.
    Write(ReplayFile::EndLine(frames_, checksum_));
    if (std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        spdlog::error("--record: writing {} failed: {}", path_.string(), std::strerror(errno));
    }
    // Makes a further Finish, such as the destructor's, do nothing.
    file_ = nullptr;
}

void SessionRecorder::Write(const std::string& text) {
    checksum_.Add(text);
    // After the first failure the others stay unreported, so a full disk gives one message rather
    // than one a frame.
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() || failed_) return;
    failed_ = true;
    spdlog::error("--record: writing {} failed: {}; the recording is incomplete", path_.string(),
                  std::strerror(errno));
}
