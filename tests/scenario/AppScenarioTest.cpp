// Runs the real game binary the way a player or CI would and checks what it prints,
// what it stores and how it exits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/GameRun.h"

namespace {

// Small frames keep the software renderer quick.
const std::string kHeadless = "--headless --window 180x320";
// The seed and the fixed time step take chance and the real clock out of a run, so two runs can be
// compared.
const std::string kAutoplay = "--autoplay --seed 1 --fixed-dt 0.0166667";

}  // namespace

TEST(AppScenario, HeadlessRunForOneSecondExitsCleanly) {
    const auto dir = FreshDir("second");
    const GameRun run = RunGame(kHeadless + " --seconds 1 --fixed-dt 0.02 --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Damaged preferences must not stop the game: it warns exactly once, sets the file aside under a
// name containing "damaged" and still exits with 0.
TEST(AppScenario, GarbagePreferencesGiveOneWarningAndPlayGoesOn) {
    const auto dir = FreshDir("garbage");
    // The temporary stream is closed here, before the game starts reading the file.
    std::ofstream(dir / "prefs.json") << "\x01\x02 not json at all {{{";
    const GameRun run = RunGame("--no-render --seconds 0.5 --fixed-dt 0.02 --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CountLines(run.err, "[warning]"), 1) << run.err;
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        movedAside |= entry.path().filename().string().find("damaged") != std::string::npos;
    }
    EXPECT_TRUE(movedAside) << "the damaged file is kept, not deleted";
}

// A flag missing from this list is not noticed, so a new one has to be added here by hand.
TEST(AppScenario, HelpListsEveryFlag) {
    const GameRun run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* flag : {"--headless", "--no-render", "--autoplay", "--levels", "--seconds", "--seed",
                             "--fixed-dt", "--window", "--screen", "--prefs-dir", "--dump-prefs", "--input",
                             "--screenshot", "--ads", "--quality", "--mute", "--claim", "--shop"}) {
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
    }
}

// Plays the same seeded level twice, once with the headless renderer and once without rendering,
// each in its own folder so that neither run starts from the other's progress.
TEST(AppScenario, AutoplayWinsTheFirstLevelTheSameWayEveryTime) {
    const auto first = FreshDir("auto-1");
    const auto second = FreshDir("auto-2");
    const GameRun a = RunGame(kHeadless + " " + kAutoplay + " --prefs-dir " + first.string());
    // The same screen, since the autopilot's thumb moves a share of the screen's width a frame.
    const GameRun b =
        RunGame("--no-render --window 180x320 " + kAutoplay + " --prefs-dir " + second.string());
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // Cuts out the result line of level 1 without its line end. It gives an empty string when
    // there is none, which the check for "won" then rejects.
    const auto levelLine = [](const std::string& out) {
        const size_t at = out.find("level 1: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(levelLine(a.out).rfind("level 1: won ", 0), 0u) << a.out;
    EXPECT_EQ(levelLine(a.out), levelLine(b.out)) << "drawing must not change the game";
    // Results alone on stdout, so `ringroll ... > results.txt` keeps just them.
    EXPECT_EQ(CountLines(a.out, ""), CountLines(a.out, "level "));
    EXPECT_NE(ReadFile(first / "prefs.json").find("\"CurrentLevelIndex\""), std::string::npos);
}

TEST(AppScenario, AutoplayStartsTheRunOnAnyWindowShape) {
    // On a wide, short window the menu's buttons cover the middle of the play zone.
    for (const char* window : {"1000x100", "2000x200", "16384x1", "1x16384"}) {
        SCOPED_TRACE(window);
        const auto dir = FreshDir("auto-window");
        const GameRun run = RunGame(std::string("--no-render --window ") + window + " " + kAutoplay +
                                    " --prefs-dir " + dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("level 1: won ", 0), 0u) << run.out;
    }
}

// A played run fills the folder first, then the dump must show its keys and leave prefs.json byte
// for byte as it was.
TEST(AppScenario, DumpPrefsPrintsTheKeysARunWroteAndExitsWithoutWriting) {
    const auto dir = FreshDir("dump");
    // A failed run would leave nothing worth dumping, so the test stops here if it does not exit
    // with 0.
    ASSERT_EQ(RunGame("--no-render " + kAutoplay + " --prefs-dir " + dir.string()).exitCode, 0);
    const std::string before = ReadFile(dir / "prefs.json");
    const GameRun dump = RunGame("--dump-prefs --prefs-dir " + dir.string());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    for (const char* key : {"\"MONEY\"", "\"GOLD\"", "\"Key\"", "\"PlayerData\"", "\"CurrentLevelIndex\""})
        EXPECT_NE(dump.out.find(std::string("{\"key\":") + key), std::string::npos) << key << dump.out;
    EXPECT_EQ(ReadFile(dir / "prefs.json"), before);
}

// Asking for a screenshot and not getting it is an error even though the game itself ran well:
// exit code 1, one error line giving the reason, and no file.
TEST(AppScenario, AScreenshotThatIsNeverWrittenFailsTheRun) {
    struct Case {
        std::string args;
        std::string why;
    };
    // The first case asks for a picture at 30 s in a run that ends at 0.5 s; the second turns
    // drawing off altogether.
    const Case cases[] = {
        {kHeadless + " --seconds 0.5 --screenshot-at 30", "the run ended at 0.5 s of game time"},
        {"--no-render --seconds 0.5", "nothing is drawn with --no-render"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto dir = FreshDir("unshot");
        const auto shot = dir / "shot.png";
        const GameRun run = RunGame(c.args + " --fixed-dt 0.02 --screenshot " + shot.string() +
                                    " --prefs-dir " + dir.string());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(CountLines(run.err, "[error]"), 1) << run.err;
        EXPECT_NE(run.err.find("not taken: " + c.why), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

// Two separate processes must write identical image files. With the seed and the step fixed, 2.5 s
// is about 150 frames in both.
TEST(AppScenario, ASeededRunDrawsTheSamePictureEveryTime) {
    // The menu's runner, whose hair and crown touch: their pixels there depend on which is drawn
    // first, and an order taken from addresses (laid out anew by each process) differed in most
    // pairs of runs.
    const auto run = [](const std::string& name) {
        const auto dir = FreshDir(name);
        const auto shot = dir / "menu.png";
        const GameRun game = RunGame(
            "--headless --window 768x1024 --seed 1 --fixed-dt 0.0166667 --seconds 2.5 "
            "--screenshot " +
            shot.string() + " --prefs-dir " + dir.string());
        EXPECT_EQ(game.exitCode, 0) << game.err;
        return ReadFile(shot);
    };
    const std::string first = run("same-picture-1");
    // Two empty results would compare equal, so a missing picture has to fail here first.
    ASSERT_FALSE(first.empty());
    // Compared as a plain condition, because EXPECT_EQ would print both binary images on a
    // failure.
    EXPECT_TRUE(first == run("same-picture-2")) << "the two pictures differ";
}
