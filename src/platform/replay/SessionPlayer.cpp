/*
 * Feeds a parsed session into the game's global state. Load comes first, PrepareFolder fills the
 * save folder before the services read it, ApplyDeviceFacts follows once they have started, and
 * PlayFrame then runs once a frame until finished().
 */
#include "platform/replay/SessionPlayer.h"

#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/data/AtomicFile.h"
#include "platform/sdk/SystemInfo.h"

bool SessionPlayer::Load(const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (AtomicFile::Read(path, ReplayFile::kMaxFileBytes, text, error) != AtomicFile::ReadStatus::Ok) {
        // A missing file brings no message from Read, so one is made here.
        if (error.empty()) error = path.string() + ": no such file";
        return false;
    }
    next_ = 0;
    return ReplayFile::Parse(text, path.string(), session_, error);
}

bool SessionPlayer::PrepareFolder(const std::filesystem::path& prefsDir, std::string& error) const {
    std::error_code ec;
    // If the folder cannot be examined, is_empty returns false and the folder is refused like a
    // full one.
    if (std::filesystem::exists(prefsDir, ec) && !std::filesystem::is_empty(prefsDir, ec)) {
        error = prefsDir.string() + " is not empty: a replay saves into a new or empty folder";
        return false;
    }
    std::filesystem::create_directories(prefsDir, ec);
    if (ec) {
        error = "cannot make " + prefsDir.string() + ": " + ec.message();
        return false;
    }
    for (const ReplayStartFile& file : session_.header.files) {
        if (!AtomicFile::Write(prefsDir / file.name, file.bytes, error)) return false;
    }
    return AtomicFile::Write(prefsDir / SystemInfo::kDeviceIdFile, session_.header.deviceId + "\n", error);
}

void SessionPlayer::ApplyDeviceFacts() const {
    SystemInfo::systemMemorySize = session_.header.memoryMb;
    SystemInfo::decimalSeparator = session_.header.decimalSeparator;
}

// Call only while finished() is false: the index is not checked, and each call uses up one frame.
float SessionPlayer::PlayFrame(const std::function<void(bool)>& pause) {
    const ReplayFrame& frame = session_.frames[next_++];
    if (frame.resized) {
        // Set before the pauses, so the callback already sees the new size.
        Screen::width = frame.resized->width;
        Screen::height = frame.resized->height;
    }
    for (const bool paused : frame.pauses) {
        if (pause) pause(paused);
    }
    // The session's pointer, not the replay window's.
    EngineContext::Part<InputState>().queued = frame.events;
    return frame.seconds;
}
