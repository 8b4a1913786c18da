#pragma once
// A recorded session (--record, --replay): everything the outcome of a session depends on besides the
// game's code and designer data, as a versioned text file of one fact or one frame a line:
//
//   ringroll-replay 2
//   seed 1
//   level 3                    only when the session was told which level to start at
//   ads finish
//   quality -1
//   scene game
//   assets /path/to/data       only for a designer-data folder of one's own
//   window 720 1280            the drawable size at the start, pixels
//   screen 720 1280            the screen size the device reported
//   device 0123456789abcdef0123456789abcdef
//   memory 15890               the system memory, MB
//   decimal .                  the locale's decimal separator
//   start 1798056758000        when it started, Unix milliseconds (its analytics' clock)
//   file prefs.json 7b22...    a saved-data file as the session found it, in hex; one line each
//   f 0.016667 s 720 1000 p d 360 400 m 380 400 u 380 400
//   end 1234 89ab...            the frame count and the checksum of every byte before this line
//
// A frame line ("f") holds the frame's real time in seconds, then what arrived before the frame: a new
// drawable size (s W H), the app going to the background (p) or coming back (r), and the pointer
// going down (d X Y), moving (m X Y) and up (u X Y), in pixels from the bottom-left corner. The end
// line counts the frames, so a file cut short is refused, and carries the FNV-1a 64 checksum (16 hex
// digits) of all the text before it, so a damaged one is refused before it is played. Format 1 had no
// checksum; such a file is refused with a line saying so. Every number is range-checked; the file, its
// lines, the frames and the pointer events are capped, which bounds what a read holds in memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// What arrived before one frame, and its real time.
struct ReplayFrame {
    float seconds = 0.0f;
    std::optional<PixelSize> resized;
    /// The app went to the background (true) or came back (false), in order.
    std::vector<bool> pauses;
    std::vector<PointerEvent> events;
};

/// A saved-data file as the session found it.
struct ReplayStartFile {
    std::string name;
    std::string bytes;
};

/// The facts a session starts from.
struct ReplayHeader {
    uint32_t seed = 0;
    std::optional<int> level;
    std::string ads = "finish";
    int quality = -1;
    std::string scene = "game";
    std::string assets;
    PixelSize window{720, 1280};
    PixelSize screen{720, 1280};
    std::string deviceId;
    int memoryMb = 0;
    char decimalSeparator = '.';
    /// When the session started, Unix milliseconds; its analytics count from it on the frame clock.
    int64_t startTime = 0;
    std::vector<ReplayStartFile> files;
};

struct ReplaySession {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

namespace ReplayFile {

constexpr const char* kMagic = "ringroll-replay";
constexpr int kVersion = 2;
/// A session of a few hours, with its saved data, is far smaller.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
/// Real seconds a frame may last; the frame loop counts at most a third of a second of it anyway.
constexpr float kMaxFrameSeconds = 60.0f;
constexpr std::size_t kMaxEventsPerFrame = 10000;
/// About 4.5 hours at 60 frames a second; a read of that many holds about 100 MB.
constexpr std::size_t kMaxFrames = 1'000'000;
constexpr std::size_t kMaxEvents = 2'000'000;
constexpr std::size_t kMaxPausesPerFrame = 16;
/// The saved-data files a session may start from: the main file and its backup.
const std::array<std::string, 2>& StartFileNames();

/// The FNV-1a 64 checksum of a file's text, fed as the text is written.
class TextChecksum {
public:
    void Add(std::string_view text);
    /// 16 lowercase hex digits.
    std::string Hex() const;

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

/// The header's lines, from the magic line on.
std::string HeaderText(const ReplayHeader& header);
/// One frame's line.
std::string FrameLine(const ReplayFrame& frame);
/// The end line of a file whose text before it has the checksum `before`.
std::string EndLine(std::size_t frames, const TextChecksum& before);

/// Reads a whole file's text; false with one line naming `source` and the line at fault.
bool Parse(const std::string& text, const std::string& source, ReplaySession& session, std::string& error);

}  // namespace ReplayFile
