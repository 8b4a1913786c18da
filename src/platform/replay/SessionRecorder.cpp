/*
 * Writes a session to a file while it runs. Open comes first, then KeepStartFiles before the game
 * changes its saves, then Begin for the header, Frame for each frame and Finish for the end line.
 * Pauses wait in memory until the next Frame.
 */
#include "platform/replay/SessionRecorder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/data/AtomicFile.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/SystemInfo.h"

SessionRecorder::~SessionRecorder() {
    // Finish does nothing once the file is closed, so an earlier call does no harm.
    Finish();
}

bool SessionRecorder::Open(const std::filesystem::path& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void SessionRecorder::KeepStartFiles(const std::filesystem::path& prefsDir) {
    for (const std::string& name : ReplayFile::StartFileNames()) {
        ReplayStartFile file{name, {}};
        std::string error;
        const auto status = AtomicFile::Read(prefsDir / name, Prefs::kMaxFileBytes, file.bytes, error);
        if (status == AtomicFile::ReadStatus::Ok) {
            // A missing file is normal and passes silently; other failures only warn.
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
    // Empties startFiles_, so KeepStartFiles must run before this.
    header.files = std::move(startFiles_);
    // The first frame records a size only if it differs from the header's window.
    size_ = header.window;
    Write(ReplayFile::HeaderText(header));
}

void SessionRecorder::Paused(bool paused) {
    pauses_.push_back(paused);
}

void SessionRecorder::Frame(float seconds, PixelSize size, const std::vector<PointerEvent>& events) {
    ReplayFrame frame;
    // Past the cap a frame counts as long as the cap: the frame loop takes a third of a second at most.
    frame.seconds = std::min(seconds, ReplayFile::kMaxFrameSeconds);
    if (size != size_) frame.resized = size;
    size_ = size;
    // Takes the waiting pauses and leaves the list empty, so each is written once.
    frame.pauses = std::exchange(pauses_, {});
    frame.events = events;
    Write(ReplayFile::FrameLine(frame));
    ++frames_;
}

void SessionRecorder::Finish() {
    if (!file_) return;
    Write(ReplayFile::EndLine(frames_));
    // fclose writes out what is still buffered, so it can fail even after every fwrite succeeded.
    if (std::fclose(file_) != 0 && !failed_)
        spdlog::error("--record: writing {} failed: {}", path_.string(), std::strerror(errno));
    file_ = nullptr;
}

void SessionRecorder::Write(const std::string& text) {
    // Later writes are still tried after a failure; failed_ only stops repeated log lines.
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() || failed_) return;
    failed_ = true;
    spdlog::error("--record: writing {} failed: {}; the recording is incomplete", path_.string(),
                  std::strerror(errno));
}
