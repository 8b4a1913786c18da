/*
 * Turns a recorded session into text and reads such text back, refusing what breaks the format.
 * For writing, HeaderText, FrameLine and EndLine return pieces that the caller joins in that
 * order, feeding a TextChecksum on the way. For reading, Parse runs a Parser, which checks the
 * magic line, then cuts the text into lines and passes them to a header reader, the frame reader
 * or the end-line check. Readers report through strings: empty means good, anything else says what
 * is wrong. The layout of a line is spelled out once per side, so a change has to be made in both.
 */
#include "platform/replay/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/FloatText.h"
#include "platform/core/PointerRange.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/SceneLoader.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/SystemInfo.h"

namespace ReplayFile {
namespace {

// The error texts for window, screen and s spell this limit out as 16384, so they change with it.
constexpr int kMaxSide = 16384;
constexpr int kMaxLevel = 100000;
constexpr int kMaxMemoryMb = 1 << 24;
// Far in the future, and exact as a double.
constexpr std::int64_t kMaxStartTime = std::int64_t{1} << 52;

// Two digits a byte, high half first: 0x7b gives 7 and 11, so "7b". The loop variable is unsigned
// because a negative char would index outside kDigits.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// Returns -1 for anything but 0-9 and a-f; capitals are refused, matching what Hex writes.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An empty `hex` is good and gives no bytes, which is how a zero-length file is stored. The
// even-length test is what keeps hex[i + 1] in range, and the size cap comes before the reserve.
// After a false return `bytes` may hold a part of the data.
bool FromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0 || hex.size() / 2 > Prefs::kMaxFileBytes) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The words of a line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    // Neighbouring spaces yield empty words, so a doubled space changes the word count instead of
    // being skipped. An empty line yields one empty word, so callers may read words[0] unchecked.
    // The words are views into the line.
    std::vector<std::string_view> words;
    std::size_t from = 0;
    for (;;) {
        const std::size_t space = line.find(' ', from);
        words.push_back(line.substr(from, space == std::string_view::npos ? space : space - from));
        if (space == std::string_view::npos) return words;
        from = space + 1;
    }
}

// Comparing the end pointer refuses trailing characters such as "12x". `out` is already written
// when the range test fails, so it means something only after true.
bool ReadInt(std::string_view word, std::int64_t min, std::int64_t max, std::int64_t& out) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && out >= min && out <= max;
}

// For narrower targets: the range is tested on 64 bits before the cast, so `min` and `max` must
// fit Int, and `out` stays as it was on failure. The call inside picks the plain overload above,
// since a non-template wins an equal match.
template <typename Int>
bool ReadInt(std::string_view word, std::int64_t min, std::int64_t max, Int& out) {
    std::int64_t value = 0;
    if (!ReadInt(word, min, max, value)) return false;
    out = static_cast<Int>(value);
    return true;
}

// A finite float in [min, max]; "nan", "inf" and overflowing numbers are refused.
bool ReadFloat(std::string_view word, float min, float max, float& out) {
    const std::optional<float> value = ParseFloat(word);
    // A NaN compares false with both bounds, so the range tests alone would let it through.
    if (!value || !std::isfinite(*value) || *value < min || *value > max) return false;
    out = *value;
    return true;
}

// Reads two words starting at `at` and ignores what follows, because a frame line goes on after
// its size; the header readers check the exact word count themselves.
bool ReadSize(const std::vector<std::string_view>& words, std::size_t at, PixelSize& size) {
    return words.size() >= at + 2 && ReadInt(words[at], 1, kMaxSide, size.width) &&
           ReadInt(words[at + 1], 1, kMaxSide, size.height);
}

// Reads one header line's value into `header`; the words after the key, and the rest of the line for
// a text value. An empty string when it was good, else what is wrong.
using HeaderReader = std::string (*)(const std::vector<std::string_view>&, std::string_view, ReplayHeader&);

std::string Expect(bool good, const std::string& what) {
    return good ? "" : "expected " + what;
}

// Keys are views of string literals, so they outlive any parsed text; Parser keeps them in seen_.
// "f" and "end" are absent because ReadLine handles them before it looks here.
const std::map<std::string_view, HeaderReader>& HeaderReaders() {
    using W = const std::vector<std::string_view>&;
    static const std::map<std::string_view, HeaderReader> readers = {
        {"seed",
         [](W w, std::string_view, ReplayHeader& h) {
             return Expect(w.size() == 2 && ReadInt(w[1], 0, 4294967295L, h.seed), "seed 0..4294967295");
         }},
        {"level",
         [](W w, std::string_view, ReplayHeader& h) {
             // Read into a plain int since the header field is optional. The field is set even for
             // a bad word, which does no harm as Parse clears the session on error.
             int level = 0;
             const bool good = w.size() == 2 && ReadInt(w[1], 1, kMaxLevel, level);
             h.level = level;
             return Expect(good, "level 1.." + std::to_string(kMaxLevel));
         }},
        {"ads",
         [](W w, std::string_view, ReplayHeader& h) {
             // The parsed script is used just as a test; the header keeps the word itself.
             const bool good = w.size() == 2 && ParseAdScript(w[1]).has_value();
             if (good) h.ads = std::string(w[1]);
             return Expect(good, "ads finish, skip, fail or unready");
         }},
        {"quality",
         [](W w, std::string_view, ReplayHeader& h) {
             return Expect(w.size() == 2 && ReadInt(w[1], -1, 1, h.quality), "quality -1, 0 or 1");
         }},
        {"scene",
         [](W w, std::string_view, ReplayHeader& h) {
             const bool good = w.size() == 2 && SceneLoader::IsSceneName(w[1]);
             if (good) h.scene = std::string(w[1]);
             return Expect(good, "scene NAME of " + SceneLoader::SceneNameRule());
         }},
        {"assets",
         [](W, std::string_view rest, ReplayHeader& h) {
             // Takes the rest of the line rather than a word, so a folder name may contain spaces.
             h.assets = std::string(rest);
             return Expect(!rest.empty() && rest.size() <= 4096, "assets FOLDER");
         }},
        {"window",
         [](W w, std::string_view, ReplayHeader& h) {
             return Expect(w.size() == 3 && ReadSize(w, 1, h.window), "window WIDTH HEIGHT, 1..16384");
         }},
        {"screen",
         [](W w, std::string_view, ReplayHeader& h) {
             return Expect(w.size() == 3 && ReadSize(w, 1, h.screen), "screen WIDTH HEIGHT, 1..16384");
         }},
        {"device",
         [](W w, std::string_view, ReplayHeader& h) {
             const bool good = w.size() == 2 && SystemInfo::IsDeviceId(w[1]);
             if (good) h.deviceId = std::string(w[1]);
             return Expect(good, "device and 32 lowercase hex digits");
         }},
        {"memory",
         [](W w, std::string_view, ReplayHeader& h) {
             return Expect(w.size() == 2 && ReadInt(w[1], 0, kMaxMemoryMb, h.memoryMb), "memory MEGABYTES");
         }},
        {"decimal",
         [](W w, std::string_view, ReplayHeader& h) {
             // Accepts the printable ASCII characters after the space, which could not be a word
             // of its own here.
             const bool good = w.size() == 2 && w[1].size() == 1 && w[1][0] > ' ' && w[1][0] < 127;
             if (good) h.decimalSeparator = w[1][0];
             return Expect(good, "decimal and one character");
         }},
        {"start",
         [](W w, std::string_view, ReplayHeader& h) {
             return Expect(w.size() == 2 && ReadInt(w[1], 0, kMaxStartTime, h.startTime),
                           "start and Unix milliseconds");
         }},
        {"file",
         [](W w, std::string_view, ReplayHeader& h) {
             ReplayStartFile file;
             // A wrong word count leaves the name empty, so it fails the name test below and w[2]
             // is read only when it exists.
             file.name = w.size() == 3 ? std::string(w[1]) : "";
             const std::array<std::string, 2>& names = StartFileNames();
             // std::find: the browser build's libc++ has no std::ranges::find.
             if (std::find(names.begin(), names.end(), file.name) == names.end())
                 return "expected file " + names[0] + " or " + names[1];
             // ReadLine lets "file" lines repeat, so a duplicate has to be caught here, by name.
             for (const ReplayStartFile& kept : h.files) {
                 if (kept.name == file.name) return "a second file " + file.name;
             }
             if (!FromHex(w[2], file.bytes))
                 return "the bytes of " + file.name + " are not hex of at most " +
                        std::to_string(Prefs::kMaxFileBytes) + " bytes";
             h.files.push_back(std::move(file));
             return std::string();
         }},
    };
    return readers;
}

// The keys a header must have; "level", "assets" and "file" are optional.
constexpr std::string_view kRequired[] = {"seed",   "ads",    "quality", "scene",   "window",
                                          "screen", "device", "memory",  "decimal", "start"};

// Reads one pointer item at words[at] and moves `at` past its three words; on an error `at` stays
// put.
std::string ReadEvent(const std::vector<std::string_view>& words, std::size_t& at, ReplayFrame& frame) {
    const std::string_view word = words[at];
    PointerEvent event;
    if (word == "d") {
        event.action = PointerAction::Down;
    } else if (word == "m") {
        event.action = PointerAction::Move;
    } else if (word == "u") {
        event.action = PointerAction::Up;
    } else {
        return "unknown item \"" + std::string(word) + "\"";
    }
    if (frame.events.size() >= kMaxEventsPerFrame)
        return "more than " + std::to_string(kMaxEventsPerFrame) + " pointer events";
    constexpr float kMax = PointerEvent::kMaxCoordinate;
    if (words.size() < at + 3 || !ReadFloat(words[at + 1], -kMax, kMax, event.position.x) ||
        !ReadFloat(words[at + 2], -kMax, kMax, event.position.y))
        return "expected " + std::string(word) + " X Y, pixels within " + PointerRangeText();
    frame.events.push_back(event);
    at += 3;
    return "";
}

// Walks the items after the seconds, with `at` on the next unread word. For "f 0.016667 s 720 1000
// p d 360 400" it goes 2, 5, 6, 9 and stops at the word count, 9. A line with the seconds alone is
// a frame in which nothing arrived.
std::string ReadFrame(const std::vector<std::string_view>& words, ReplayFrame& frame) {
    if (words.size() < 2 || !ReadFloat(words[1], 0.0f, kMaxFrameSeconds, frame.seconds))
        return "expected f SECONDS, 0.." + FloatToText(kMaxFrameSeconds);
    std::size_t at = 2;
    while (at < words.size()) {
        const std::string_view word = words[at];
        if (word == "s") {
            PixelSize size;
            // The size must precede pauses and events, and pauses must precede events. ReplayFrame
            // keeps the three apart, so an order that mixed them would be lost.
            if (frame.resized || !frame.pauses.empty() || !frame.events.empty() ||
                !ReadSize(words, at + 1, size))
                return "expected s WIDTH HEIGHT, 1..16384, once and first";
            frame.resized = size;
            at += 3;
        } else if (word == "p" || word == "r") {
            if (frame.pauses.size() >= kMaxPausesPerFrame || !frame.events.empty())
                return "expected at most " + std::to_string(kMaxPausesPerFrame) + " p or r before the events";
            frame.pauses.push_back(word == "p");
            ++at;
        } else if (const std::string error = ReadEvent(words, at, frame); !error.empty()) {
            return error;
        }
    }
    return "";
}

// Reads the magic line; an empty string when it names this format.
std::string ReadMagic(std::string_view line) {
    // The space after the magic is part of the comparison, so a longer word that merely starts
    // with it is refused. Once it matches, the substr for the number starts within the line.
    const std::string_view magic = kMagic;
    if (line.substr(0, magic.size() + 1) != std::string(magic) + " ")
        return "not a Ringroll replay (its first line is not \"" + std::string(magic) + " " +
               std::to_string(kVersion) + "\")";
    int version = 0;
    if (!ReadInt(line.substr(magic.size() + 1), 1, 1 << 30, version))
        return "line 1: expected " + std::string(magic) + " and a format number";
    if (version > kVersion)
        return "replay format " + std::to_string(version) + " is newer than this game reads (" +
               std::to_string(kVersion) + ")";
    if (version < kVersion)
        return "replay format " + std::to_string(version) +
               " carries no checksum, so damage to it could not be told; record the session again";
    return "";
}

// Goes through the text once, filling `session` as it reads, so an error leaves it partly filled.
// Holds a view and a reference: both the text and the session must outlive it.
class Parser {
public:
    Parser(std::string_view text, ReplaySession& session) : text_(text), session_(session) {}

    std::string Run() {
        if (text_.size() > kMaxFileBytes) return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        std::string_view line;
        if (!NextLine(line)) return "not a Ringroll replay (empty, or no first line)";
        if (std::string error = ReadMagic(line); !error.empty()) return error;
        bool ended = false;
        while (!ended && NextLine(line)) {
            if (std::string error = ReadLine(line, ended); !error.empty())
                return "line " + std::to_string(lineNumber_) + ": " + error;
        }
        // Also reached when the end line itself lacks its newline, since NextLine does not return
        // such a line.
        if (!ended)
            return "cut short after line " + std::to_string(lineNumber_) + ": no end line (a damaged file?)";
        // Compares offsets rather than asking for another line, so even a leftover without a
        // newline is noticed.
        if (offset_ < text_.size())
            return "line " + std::to_string(lineNumber_ + 1) + ": text after the end line";
        return "";
    }

private:
    // The next whole line; a last line without its newline counts as cut short.
    bool NextLine(std::string_view& line) {
        const std::size_t end = text_.find('\n', offset_);
        if (end == std::string_view::npos) return false;
        // Kept so that ReadEndLine knows where the text covered by the checksum stops.
        lineStart_ = offset_;
        line = text_.substr(offset_, end - offset_);
        offset_ = end + 1;
        ++lineNumber_;
        return true;
    }

    std::string ReadLine(std::string_view line, bool& ended) {
        const std::vector<std::string_view> words = Words(line);
        if (words[0] == "f") return ReadFrameLine(words);
        if (words[0] == "end") {
            ended = true;
            return ReadEndLine(words);
        }
        // Header lines may come in any order, but none may follow a frame.
        if (!session_.frames.empty()) return "expected a frame line (f) or the end line";
        const auto reader = HeaderReaders().find(words[0]);
        // The unknown word is cut to 32 characters because a damaged file can hold a very long
        // one.
        if (reader == HeaderReaders().end())
            return "unknown line \"" + std::string(words[0].substr(0, 32)) + "\"";
        if (reader->first != "file" && !seen_.insert(reader->first).second)
            return "a second " + std::string(reader->first) + " line";
        // A line longer than its key has a space after it, which is skipped; a key standing alone
        // gives an empty rest.
        const std::string_view rest = line.size() > words[0].size() ? line.substr(words[0].size() + 1) : "";
        return reader->second(words, rest, session_.header);
    }

    std::string ReadEndLine(const std::vector<std::string_view>& words) const {
        std::size_t count = 0;
        if (words.size() != 3 || !ReadInt(words[1], 0, static_cast<std::int64_t>(kMaxFrames), count))
            return "expected end FRAMES CHECKSUM";
        // Tested before the checksum so that lost or added frames get the more telling message.
        if (count != session_.frames.size())
            return "the end line counts " + std::to_string(count) + " frames, the file holds " +
                   std::to_string(session_.frames.size());
        // ReadFrameLine makes this test at the first frame; a session without frames meets it only
        // here.
        if (std::string missing = MissingHeaderKey(); !missing.empty()) return missing;
        TextChecksum sum;
        // Covers the text up to and including the newline before the end line, the same bytes the
        // writer had summed when it made that line.
        sum.Add(text_.substr(0, lineStart_));
        if (words[2] != sum.Hex()) return "the checksum does not match the text before it (a damaged file)";
        return "";
    }

    std::string ReadFrameLine(const std::vector<std::string_view>& words) {
        if (session_.frames.empty()) {
            if (std::string missing = MissingHeaderKey(); !missing.empty()) return missing;
        }
        if (session_.frames.size() >= kMaxFrames)
            return "more than " + std::to_string(kMaxFrames) + " frames";
        ReplayFrame frame;
        if (std::string error = ReadFrame(words, frame); !error.empty()) return error;
        // The per-frame cap alone would allow far too many in total: 200 full frames of 10000
        // events reach kMaxEvents, and one event more is refused.
        events_ += frame.events.size();
        if (events_ > kMaxEvents) return "more than " + std::to_string(kMaxEvents) + " pointer events in all";
        session_.frames.push_back(std::move(frame));
        return "";
    }

    // Names the first missing key in the order of kRequired.
    std::string MissingHeaderKey() const {
        for (const std::string_view key : kRequired) {
            if (!seen_.contains(key)) return "no " + std::string(key) + " line before the frames";
        }
        return "";
    }

    std::string_view text_;
    ReplaySession& session_;
    std::size_t offset_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t events_ = 0;
    int lineNumber_ = 0;
    std::set<std::string_view> seen_;
};

}  // namespace

// SessionRecorder saves the files named here and the "file" reader accepts no others, so recording
// and reading stay in step.
const std::array<std::string, 2>& StartFileNames() {
    static const std::array<std::string, 2> names{
        std::string(Prefs::kFileName), std::string(Prefs::kFileName) + std::string(Prefs::kBackupSuffix)};
    return names;
}

// Checks nothing: the values must already be ones the header readers accept. Level and assets are
// left out when unset, since an empty assets line would be refused.
std::string HeaderText(const ReplayHeader& h) {
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    text += "seed " + std::to_string(h.seed) + "\n";
    if (h.level) text += "level " + std::to_string(*h.level) + "\n";
    text += "ads " + h.ads + "\n";
    text += "quality " + std::to_string(h.quality) + "\n";
    text += "scene " + h.scene + "\n";
    if (!h.assets.empty()) text += "assets " + h.assets + "\n";
    text += "window " + std::to_string(h.window.width) + " " + std::to_string(h.window.height) + "\n";
    text += "screen " + std::to_string(h.screen.width) + " " + std::to_string(h.screen.height) + "\n";
    text += "device " + h.deviceId + "\n";
    text += "memory " + std::to_string(h.memoryMb) + "\n";
    text += std::string("decimal ") + h.decimalSeparator + "\n";
    text += "start " + std::to_string(h.startTime) + "\n";
    // A file without bytes leaves a space at the line's end, which Words turns into the empty
    // third word the reader needs.
    for (const ReplayStartFile& file : h.files)
        text += "file " + file.name + " " + Hex(file.bytes) + "\n";
    return text;
}

// The order of size, pauses, then events is the one ReadFrame insists on.
std::string FrameLine(const ReplayFrame& frame) {
    std::string line = "f " + FloatToText(frame.seconds);
    if (frame.resized)
        line += " s " + std::to_string(frame.resized->width) + " " + std::to_string(frame.resized->height);
    for (const bool paused : frame.pauses)
        line += paused ? " p" : " r";
    for (const PointerEvent& event : frame.events) {
        const char* action = event.action == PointerAction::Down ? " d "
                             : event.action == PointerAction::Up ? " u "
                                                                 : " m ";
        line += action + FloatToText(event.position.x) + " " + FloatToText(event.position.y);
    }
    return line + "\n";
}

// Works byte by byte, so the way the text is split makes no difference: the recorder adds it piece
// by piece, the parser all at once, and both get the same sum. The product wraps at 64 bits, as
// FNV-1a intends.
void TextChecksum::Add(std::string_view text) {
    for (const unsigned char c : text) {
        hash_ ^= c;
        hash_ *= 0x100000001b3ull;
    }
}

// Fills from the right: index 15 takes the lowest four bits, index 0 the highest, at shift 60.
// Leading zeros stay, which matters because the parser compares the sums as text.
std::string TextChecksum::Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15, shift = 0; i >= 0; --i, shift += 4)
        hex[static_cast<std::size_t>(i)] = kDigits[(hash_ >> shift) & 15];
    return hex;
}

// `before` must not yet include the end line itself.
std::string EndLine(std::size_t frames, const TextChecksum& before) {
    return "end " + std::to_string(frames) + " " + before.Hex() + "\n";
}

// The session is emptied first so nothing of an earlier read remains, and again on failure so that
// a caller never sees half a session.
bool Parse(const std::string& text, const std::string& source, ReplaySession& session, std::string& error) {
    session = {};
    error = Parser(text, session).Run();
    if (error.empty()) return true;
    error = source + ": " + error;
    session = {};
    return false;
}

}  // namespace ReplayFile
