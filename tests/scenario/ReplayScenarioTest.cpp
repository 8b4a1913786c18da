// Recorded sessions through the real binary: a replay prints the lines its session printed and
// leaves the same saved data, byte for byte, whether the session started fresh or from saved
// progress, was played by the autopilot or by scripted pointer events; a bad replay is refused.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;

// The files of a data folder that hold what the player owns.
const char* const kSavedFiles[] = {"prefs.json", "prefs.json.bak", "device_id"};

void ExpectSameSavedData(const fs::path& recorded, const fs::path& replayed) {
    for (const char* name : kSavedFiles) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(recorded / name));
        EXPECT_EQ(ReadFile(replayed / name), ReadFile(recorded / name));
    }
}

// Copies the saved files and the analytics log of `from` into a fresh folder named `name`.
fs::path Snapshot(const fs::path& from, const std::string& name) {
    const fs::path to = FreshDir(name);
    for (const char* file : kSavedFiles)
        fs::copy_file(from / file, to / file);
    fs::copy_file(from / "analytics.jsonl", to / "analytics.jsonl");
    return to;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return !end.empty() && text.ends_with(end);
}

}  // namespace

TEST(ReplayScenario, ReplaysPrintTheSessionsLinesAndLeaveItsSavedDataByteForByte) {
    const fs::path dir = FreshDir("replay-sessions");
    const fs::path prefs = dir / "prefs";
    // Two levels by the autopilot, claiming the videos, from a fresh start.
    const GameRun pilot = RunGame(
        "--no-render --autoplay --levels 2 --claim --seed 3 --fixed-dt 0.0166667"
        " --prefs-dir " +
        prefs.string() + " --record " + (dir / "pilot.rep").string());
    ASSERT_EQ(pilot.exitCode, 0) << pilot.err;
    ASSERT_EQ(CountLines(pilot.out, ": won "), 2) << pilot.out;
    const fs::path afterPilot = Snapshot(prefs, "replay-after-pilot");
    // Then a person's level on the saved progress: a tap to start, no steering (the ring falls), and
    // the failed screen left to its countdown.
    std::ofstream(dir / "taps.json") << R"([{"t": 1.5, "type": "down", "x": 360, "y": 640},
        {"t": 1.55, "type": "up", "x": 360, "y": 640}])";
    const GameRun person = RunGame("--no-render --input " + (dir / "taps.json").string() +
                                   " --seconds 40 --seed 9 --fixed-dt 0.02 --prefs-dir " + prefs.string() +
                                   " --record " + (dir / "person.rep").string());
    ASSERT_EQ(person.exitCode, 0) << person.err;
    EXPECT_EQ(CountLines(person.out, "level 3: failed "), 1) << person.out;

    const GameRun pilotAgain = RunGame("--no-render --replay " + (dir / "pilot.rep").string() +
                                       " --prefs-dir " + (dir / "a").string());
    ASSERT_EQ(pilotAgain.exitCode, 0) << pilotAgain.err;
    EXPECT_EQ(pilotAgain.out, pilot.out);
    ExpectSameSavedData(afterPilot, dir / "a");
    // The analytics log too, its event times and the video's durations included.
    EXPECT_EQ(ReadFile(dir / "a" / "analytics.jsonl"), ReadFile(afterPilot / "analytics.jsonl"));
    const GameRun personAgain = RunGame("--no-render --replay " + (dir / "person.rep").string() +
                                        " --prefs-dir " + (dir / "b").string());
    ASSERT_EQ(personAgain.exitCode, 0) << personAgain.err;
    EXPECT_EQ(personAgain.out, person.out);
    ExpectSameSavedData(prefs, dir / "b");
    // The recorded folder's log holds both sessions; the replay's, the second one's lines.
    EXPECT_TRUE(EndsWith(ReadFile(prefs / "analytics.jsonl"), ReadFile(dir / "b" / "analytics.jsonl")));
}

TEST(ReplayScenario, BadReplaysAreOneLineAndExitCodeTwo) {
    const fs::path dir = FreshDir("replay-bad");
    const fs::path good = dir / "good.rep";
    ASSERT_EQ(RunGame("--no-render --seconds 0.2 --fixed-dt 0.02 --prefs-dir " + (dir / "p").string() +
                      " --record " + good.string())
                  .exitCode,
              0);
    const std::string text = ReadFile(good);
    std::ofstream(dir / "cut.rep") << text.substr(0, text.size() / 2);
    std::ofstream(dir / "foreign.rep") << R"([{"t": 0.1, "type": "down", "x": 1, "y": 2}])";
    // One frame's time changed by a digit: every line still reads, only the checksum tells.
    std::string flipped = text;
    const size_t lastFrame = flipped.rfind("\nf 0.02") + 6;
    ASSERT_LT(lastFrame, flipped.size());
    flipped[lastFrame] = '3';
    std::ofstream(dir / "flipped.rep") << flipped;
    const auto endLine = std::to_string(std::count(text.begin(), text.end(), '\n'));
    fs::create_directories(dir / "used");
    std::ofstream(dir / "used" / "prefs.json") << "{}";
    struct Case {
        const char* name;
        std::string args;
        std::string line;
    };
    const std::string replay = "--no-render --replay " + good.string();
    const Case cases[] = {
        {"cut short",
         "--no-render --replay " + (dir / "cut.rep").string() + " --prefs-dir " + (dir / "c").string(),
         "ringroll: --replay: " + (dir / "cut.rep").string() + ": cut short after line"},
        {"foreign",
         "--no-render --replay " + (dir / "foreign.rep").string() + " --prefs-dir " + (dir / "f").string(),
         "ringroll: --replay: " + (dir / "foreign.rep").string() + ": not a Ringroll replay"},
        {"into saved progress", replay + " --prefs-dir " + (dir / "used").string(),
         "ringroll: --replay: " + (dir / "used").string() + " is not empty"},
        {"no data folder", replay, "ringroll: --replay requires --prefs-dir"},
        {"with a seed", replay + " --seed 2 --prefs-dir " + (dir / "s").string(),
         "ringroll: --seed excludes --replay"},
        {"with the autopilot", replay + " --autoplay --prefs-dir " + (dir / "s").string(),
         "ringroll: --autoplay excludes --replay"},
        {"damaged by one digit",
         "--no-render --replay " + (dir / "flipped.rep").string() + " --prefs-dir " + (dir / "d").string(),
         "ringroll: --replay: " + (dir / "flipped.rep").string() + ": line " + endLine +
             ": the checksum does not match the text before it (a damaged file)"},
        {"record over the player's saved data",
         "--no-render --seconds 0.1 --record " + (dir / "used" / "prefs.json").string() + " --prefs-dir " +
             (dir / "used").string(),
         "ringroll: --record: " + (dir / "used" / "prefs.json").string() +
             " is one of the player's own saved files; record into another file"},
        {"record to a folder",
         "--no-render --seconds 0.1 --record " + dir.string() + " --prefs-dir " + (dir / "r").string(),
         "ringroll: --record: cannot write " + dir.string() + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.rfind(c.line, 0), 0u) << run.err;
        EXPECT_EQ(CountLines(run.err, ""), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Nothing the player saved was touched.
    EXPECT_EQ(ReadFile(dir / "used" / "prefs.json"), "{}");
}

TEST(ReplayScenario, ARecordingCutShortByAFullDiskFailsTheRun) {
    const fs::path dir = FreshDir("replay-full-disk");
    const GameRun run =
        RunGame("--no-render --seconds 0.2 --fixed-dt 0.02 --record /dev/full --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(CountLines(run.err, "--record: writing /dev/full failed"), 1) << run.err;
}
