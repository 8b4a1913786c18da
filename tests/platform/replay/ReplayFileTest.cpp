// The recorded-session file: what is written reads back exactly, and a file that is damaged, cut
// short, foreign or from a newer game is refused with one line naming the file and the line at fault.

#include <gtest/gtest.h>

#include <string>

#include "platform/replay/ReplayFile.h"

namespace {

// Picks values at a limit or unlike their neighbours, so a field that is dropped, swapped or
// narrowed shows up when read back. The seed is the largest 32-bit value, window and screen sizes
// differ, the assets path holds a space, and the start time needs more than 32 bits.
ReplayHeader FullHeader() {
    ReplayHeader header;
    header.seed = 4294967295u;
    header.level = 31;
    header.ads = "skip";
    header.quality = 0;
    header.scene = "rigs";
    header.assets = "/data/my levels";
    header.window = {1080, 1920};
    header.screen = {1440, 2560};
    header.deviceId = "0123456789abcdef0123456789abcdef";
    header.memoryMb = 3000;
    header.decimalSeparator = ',';
    header.startTime = 1798056758123;
    // Saved data as found, whatever its bytes: a damaged file must come back damaged the same way.
    header.files = {{"prefs.json", std::string("{\"a\":1}\n\0\xff", 10)}, {"prefs.json.bak", ""}};
    return header;
}

/// `text` and the end line that closes it, counting `count` frames.
std::string Sealed(const std::string& text, std::size_t count) {
    // The sum is taken over `text` exactly as passed, so a caller finishes the body first and
    // seals it last; anything appended later lies outside the sum. `count` is not checked against
    // the text, which lets a case state a wrong number of frames.
    ReplayFile::TextChecksum checksum;
    checksum.Add(text);
    return text + ReplayFile::EndLine(count, checksum);
}

std::string Session(const std::string& frames, std::size_t count) {
    ReplayHeader header;
    header.deviceId = "0123456789abcdef0123456789abcdef";
    return Sealed(ReplayFile::HeaderText(header) + frames, count);
}

}  // namespace

// Builds the text the way a recording is laid out, header, then one line per frame, then the seal,
// and compares the parsed session field by field with the one written.
TEST(ReplayFile, WhatIsWrittenReadsBackBitForBit) {
    ReplaySession written;
    written.header = FullHeader();
    ReplayFrame first;
    // 1/60 has no exact binary or short decimal form, so the written text must carry enough digits
    // to give back the very same float.
    first.seconds = 1.0f / 60.0f;
    first.resized = PixelSize{1080, 1700};
    first.pauses = {true, false};
    // The positions stress the number text: 1919.999 would round up to 1920 with too few digits,
    // -100000 is the lowest coordinate accepted, and 3.0e-7 would become 0 if a fixed few decimals
    // were written.
    first.events = {{PointerAction::Down, {0.1f, 1919.999f}},
                    {PointerAction::Move, {-100000.0f, 3.0e-7f}},
                    {PointerAction::Up, {540.5f, 0.0f}}};
    ReplayFrame stall;
    stall.seconds = 0.33333334f;
    // The last frame is left at its defaults, so a frame with no size, pauses or events has to
    // survive the trip too.
    written.frames = {first, stall, ReplayFrame{}};
    std::string text = ReplayFile::HeaderText(written.header);
    for (const ReplayFrame& frame : written.frames)
        text += ReplayFile::FrameLine(frame);
    text = Sealed(text, written.frames.size());

    ReplaySession read;
    std::string error;
    // An assertion, not an expectation: the checks below index into the parsed files and frames,
    // which a refused read leaves empty.
    ASSERT_TRUE(ReplayFile::Parse(text, "s.rep", read, error)) << error;
    const ReplayHeader& h = read.header;
    EXPECT_EQ(h.seed, 4294967295u);
    EXPECT_EQ(h.level, 31);
    EXPECT_EQ(h.ads, "skip");
    EXPECT_EQ(h.quality, 0);
    EXPECT_EQ(h.scene, "rigs");
    EXPECT_EQ(h.assets, "/data/my levels");
    EXPECT_EQ(h.window, (PixelSize{1080, 1920}));
    EXPECT_EQ(h.screen, (PixelSize{1440, 2560}));
    EXPECT_EQ(h.deviceId, written.header.deviceId);
    EXPECT_EQ(h.memoryMb, 3000);
    EXPECT_EQ(h.decimalSeparator, ',');
    EXPECT_EQ(h.startTime, 1798056758123);
    ASSERT_EQ(h.files.size(), 2u);
    // The ten bytes are seven of JSON, a newline, a NUL and 0xff. FullHeader passes the length
    // because a plain C string would end at the NUL and keep just eight.
    EXPECT_EQ(h.files[0].bytes, written.header.files[0].bytes);
    EXPECT_EQ(h.files[1].name, "prefs.json.bak");
    ASSERT_EQ(read.frames.size(), 3u);
    for (std::size_t i = 0; i < read.frames.size(); ++i) {
        const ReplayFrame& a = written.frames[i];
        const ReplayFrame& b = read.frames[i];
        // Plain equality on floats is meant here and for the positions below; a tolerance would
        // hide a lost digit, and a replay has to feed the same values again.
        EXPECT_EQ(a.seconds, b.seconds);
        EXPECT_EQ(a.resized, b.resized);
        EXPECT_EQ(a.pauses, b.pauses);
        // Sizes are asserted before the inner loop because it indexes both event lists with one
        // counter.
        ASSERT_EQ(a.events.size(), b.events.size());
        for (std::size_t e = 0; e < a.events.size(); ++e) {
            EXPECT_EQ(a.events[e].action, b.events[e].action);
            EXPECT_EQ(a.events[e].position.x, b.events[e].position.x);
            EXPECT_EQ(a.events[e].position.y, b.events[e].position.y);
        }
    }
}

// Each case is compared with the whole error text, so changing the wording, a limit or the number
// of header lines in the reader means changing the table as well.
TEST(ReplayFile, BadFilesAreRefusedNamingTheLine) {
    const std::string good = Session("f 0.02 d 1 2\n", 1);
    // Keeps just the 11 header lines, for cases that need their own frames or end line after a
    // good header.
    const std::string header = good.substr(0, good.find("f 0.02"));
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty", "", "s.rep: not a Ringroll replay (empty, or no first line)"},
        {"an --input script", "[{\"t\": 0.5, \"type\": \"down\", \"x\": 1, \"y\": 2}]\n",
         "s.rep: not a Ringroll replay (its first line is not \"ringroll-replay 2\")"},
        {"newer format", "ringroll-replay 3\nwhatever comes in it\n",
         "s.rep: replay format 3 is newer than this game reads (2)"},
        {"the format before checksums", "ringroll-replay 1\nseed 1\n",
         "s.rep: replay format 1 carries no checksum, so damage to it could not be told; record the session "
         "again"},
        {"end line without its checksum",
         Session("f 0.02\n", 1).substr(0, Session("f 0.02\n", 1).rfind(' ')) + "\n",
         "s.rep: line 13: expected end FRAMES CHECKSUM"},
        {"format not a number", "ringroll-replay one\n",
         "s.rep: line 1: expected ringroll-replay and a format number"},
        {"cut in a line", good.substr(0, good.size() - 3),
         "s.rep: cut short after line 12: no end line (a damaged file?)"},
        {"cut between lines", header + "f 0.02\n",
         "s.rep: cut short after line 12: no end line (a damaged file?)"},
        {"frames miscounted", Session("f 0.02\n", 2),
         "s.rep: line 13: the end line counts 2 frames, the file holds 1"},
        {"text after the end", good + "f 0.02\n", "s.rep: line 14: text after the end line"},
        {"NaN time", Session("f nan\n", 1), "s.rep: line 12: expected f SECONDS, 0..60"},
        {"negative time", Session("f -0.01\n", 1), "s.rep: line 12: expected f SECONDS, 0..60"},
        {"huge time", Session("f 1e39\n", 1), "s.rep: line 12: expected f SECONDS, 0..60"},
        {"infinite x", Session("f 0.02 d inf 2\n", 1),
         "s.rep: line 12: expected d X Y, pixels within -100000..100000"},
        {"y off any screen", Session("f 0.02 m 1 100001\n", 1),
         "s.rep: line 12: expected m X Y, pixels within -100000..100000"},
        {"event cut short", Session("f 0.02 u 1\n", 1),
         "s.rep: line 12: expected u X Y, pixels within -100000..100000"},
        {"unknown item", Session("f 0.02 tap 1 2\n", 1), "s.rep: line 12: unknown item \"tap\""},
        {"size after events", Session("f 0.02 d 1 2 s 10 10\n", 1),
         "s.rep: line 12: expected s WIDTH HEIGHT, 1..16384, once and first"},
        {"zero width", Session("f 0.02 s 0 10\n", 1),
         "s.rep: line 12: expected s WIDTH HEIGHT, 1..16384, once and first"},
        {"header after frames", header + "f 0.02\nseed 2\nend 1 0000000000000000\n",
         "s.rep: line 13: expected a frame line (f) or the end line"},
        {"missing device",
         "ringroll-replay 2\nseed 1\nads finish\nquality -1\nscene game\nwindow 1 1\n"
         "screen 1 1\nmemory 1\ndecimal .\nstart 0\nend 0 0000000000000000\n",
         "s.rep: line 11: no device line before the frames"},
        {"second seed", "ringroll-replay 2\nseed 1\nseed 2\n", "s.rep: line 3: a second seed line"},
        {"seed past 32 bits", "ringroll-replay 2\nseed 4294967296\n",
         "s.rep: line 2: expected seed 0..4294967295"},
        {"unknown ads", "ringroll-replay 2\nads maybe\n",
         "s.rep: line 2: expected ads finish, skip, fail or unready"},
        {"scene climbing out", "ringroll-replay 2\nscene ../x\n",
         "s.rep: line 2: expected scene NAME of at most 64 letters, digits, '_' and '-'"},
        {"device id in capitals", "ringroll-replay 2\ndevice 0123456789ABCDEF0123456789ABCDEF\n",
         "s.rep: line 2: expected device and 32 lowercase hex digits"},
        {"file of another name", "ringroll-replay 2\nfile ../../etc/passwd 00\n",
         "s.rep: line 2: expected file prefs.json or prefs.json.bak"},
        {"file not hex", "ringroll-replay 2\nfile prefs.json 7g\n",
         "s.rep: line 2: the bytes of prefs.json are not hex of at most 8388608 bytes"},
        {"start before 1970", "ringroll-replay 2\nstart -1\n",
         "s.rep: line 2: expected start and Unix milliseconds"},
        {"unknown line", "ringroll-replay 2\nspeed 2\n", "s.rep: line 2: unknown line \"speed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaySession session;
        // Starts with three frames so that the emptiness check below proves a refused read clears
        // what the caller's session held before.
        session.frames.resize(3);
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, "s.rep", session, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(session.frames.empty());
    }
    // The unaltered text must still be read; otherwise the cases cut from it could be refused for
    // some fault they all share.
    ReplaySession session;
    std::string error;
    EXPECT_TRUE(ReplayFile::Parse(good, "s.rep", session, error)) << error;
}

// Many flips leave a line that still reads well: bit 0 turns the device digit 0 into 1, another
// valid id. Parsing the fields cannot tell such damage, so the checksum has to.
TEST(ReplayFile, EveryFlippedBitIsRefusedBeforeAnythingIsPlayed) {
    ReplayFrame frame;
    frame.seconds = 0.016667f;
    frame.events = {{PointerAction::Down, {360.0f, 400.0f}}, {PointerAction::Up, {380.5f, 400.0f}}};
    ReplayHeader header;
    header.deviceId = "0123456789abcdef0123456789abcdef";
    std::string body = ReplayFile::HeaderText(header);
    for (int i = 0; i < 3; ++i)
        body += ReplayFile::FrameLine(frame);
    const std::string good = Sealed(body, 3);
    int played = 0;
    // Goes over every byte, newlines and the end line included, since damage to the count or the
    // checksum itself must be refused as well.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = good;
            // The xor is done in int, and the cast brings the result back to one byte with a
            // single bit changed.
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            ReplaySession session;
            std::string error;
            if (ReplayFile::Parse(damaged, "s.rep", session, error)) {
                ++played;
                // Does not stop the test, so one run lists each flip that got through.
                ADD_FAILURE() << "bit " << bit << " of byte " << at << " flipped was played";
            }
        }
    }
    EXPECT_EQ(played, 0);
}

// These files are well formed and carry the right count and seal, so the limit is the one thing
// left to refuse them for.
TEST(ReplayFile, AReadHoldsNoMoreThanItsFramesAndEventsAndSaysSoInOneLine) {
    struct Case {
        const char* name;
        std::size_t frames;
        std::size_t eventsPerFrame;
        std::string error;
    };
    const Case cases[] = {
        {"one frame past the most", ReplayFile::kMaxFrames + 1, 0,
         "s.rep: line 1000012: more than 1000000 frames"},
        {"events past the most in all", ReplayFile::kMaxEvents / ReplayFile::kMaxEventsPerFrame + 1,
         ReplayFile::kMaxEventsPerFrame, "s.rep: line 212: more than 2000000 pointer events in all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line = "f 0";
        for (std::size_t e = 0; e < c.eventsPerFrame; ++e)
            line += " m 1 2";
        line += "\n";
        std::string frames;
        // Reserved in one go because the text runs to megabytes: "f 0" and its newline are 4
        // bytes, so 1000001 frames take 4000004.
        frames.reserve(line.size() * c.frames);
        for (std::size_t i = 0; i < c.frames; ++i)
            frames += line;
        ReplaySession session;
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(Session(frames, c.frames), "s.rep", session, error));
        EXPECT_EQ(error, c.error);
        // Frames read before the limit was met must not be left with the caller.
        EXPECT_TRUE(session.frames.empty());
    }
}
