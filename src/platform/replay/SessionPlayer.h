#pragma once
// Plays a recorded session back (--replay) frame for frame: it gives the session's saved data and
// device facts back to the game before it starts, then before each frame the frame's real time, its
// drawable size, its pauses and the pointer events the session had, in place of the host's.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/replay/ReplayFile.h"

class SessionPlayer {
public:
    /// Reads and checks the whole file; false with a one-line `error`.
    bool Load(const std::filesystem::path& path, std::string& error);
    const ReplayHeader& header() const { return session_.header; }

    /// Puts the session's starting saved data and device id into `prefsDir`, which must be missing or
    /// empty so that nothing a player saved is overwritten; false with a one-line `error`.
    bool PrepareFolder(const std::filesystem::path& prefsDir, std::string& error) const;
    /// Gives the memory size and decimal separator the session had (call once the services have
    /// started); its device id the services read from the folder PrepareFolder filled.
    void ApplyDeviceFacts() const;

    bool finished() const { return next_ >= session_.frames.size(); }
    /// Sets up the next frame as the session had it, calling `pause` for each change of foreground;
    /// returns its real time.
    float PlayFrame(const std::function<void(bool)>& pause);

private:
    ReplaySession session_;
    std::size_t next_ = 0;
};
