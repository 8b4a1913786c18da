#pragma once
// Writes a session as it is played (--record): the facts it starts from, then every frame's real time
// with the pointer events, size changes and pauses that came before it, and at the end the frame
// count. Frames go to the file as they are played, so a long session costs no memory; a session that
// dies leaves a file without its end line, which a replay refuses.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replay/ReplayFile.h"

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Creates (or empties) the file; false with a one-line `error`, also when `path` is one of the
    /// files the game keeps in the player's data folder `prefsDir`, which recording would destroy.
    bool Open(const std::filesystem::path& path, const std::filesystem::path& prefsDir, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    /// Keeps the saved-data files of `prefsDir` as the session finds them, before the game opens them.
    void KeepStartFiles(const std::filesystem::path& prefsDir);
    /// Writes the header: `header`'s play options with the kept files and the device facts (device id,
    /// memory, decimal separator) as the services found them.
    void Begin(ReplayHeader header);
    /// The app went to the background (true) or came back; noted for the next frame.
    void Paused(bool paused);
    /// Writes the frame about to run: its real time, the drawable size, the queued pointer events.
    void Frame(float seconds, PixelSize size, const std::vector<PointerEvent>& events);
    /// Writes the end line and closes the file; a failed write is logged once.
    void Finish();
    /// False once a write has failed (a full disk): the recording cannot be replayed.
    bool Whole() const { return !failed_; }

private:
    void Write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::vector<ReplayStartFile> startFiles_;
    PixelSize size_;
    std::vector<bool> pauses_;
    std::size_t frames_ = 0;
    ReplayFile::TextChecksum checksum_;
    bool failed_ = false;
};
