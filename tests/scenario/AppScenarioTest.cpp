// Runs the real game binary the way a player or CI would and checks what it prints,
// what it stores and how it exits.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Mesa's software driver is unloaded at exit and leaves allocations that the leak checker cannot
// attribute to it, so runs that draw skip the leak check; they still get every other sanitizer check,
// and the game code's leaks are checked by the runs that do not draw and by the in-process tests.
RunResult RunGame(const std::string& args) {
    const bool draws = args.find("--headless") != std::string::npos;
    const std::string environment = draws ? "LSAN_OPTIONS=\"$LSAN_OPTIONS:detect_leaks=0\" " : "";
    const std::string command = environment + std::string(RINGROLL_BINARY) + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("ringroll-scenario-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int CountLines(const std::string& text, const std::string& needle) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(needle) != std::string::npos;
    return count;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Small frames keep the software renderer quick.
const std::string kHeadless = "--headless --window 180x320";
const std::string kAutoplay = "--autoplay --seed 1 --fixed-dt 0.0166667";

}  // namespace

TEST(AppScenario, HeadlessRunForOneSecondExitsCleanly) {
    const auto dir = FreshDir("second");
    const RunResult run = RunGame(kHeadless + " --seconds 1 --fixed-dt 0.02 --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(AppScenario, GarbagePreferencesGiveOneWarningAndPlayGoesOn) {
    const auto dir = FreshDir("garbage");
    std::ofstream(dir / "prefs.json") << "\x01\x02 not json at all {{{";
    const RunResult run = RunGame("--no-render --seconds 0.5 --fixed-dt 0.02 --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountLines(run.output, "[warning]"), 1) << run.output;
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        movedAside |= entry.path().filename().string().find("damaged") != std::string::npos;
    }
    EXPECT_TRUE(movedAside) << "the damaged file is kept, not deleted";
}

TEST(AppScenario, BadCommandLinesExitWithCodeTwoAndOneLine) {
    const auto dir = FreshDir("badinput");
    std::ofstream(dir / "input.json") << R"([{"t": 0.1, "type": "press", "x": 1, "y": 2}])";
    const std::string cases[] = {"--bogus", "--window 12", "--levels 0", "--ads maybe",
                                 "--input " + (dir / "input.json").string()};
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const RunResult run = RunGame(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(CountLines(run.output, ""), 1) << run.output;
        EXPECT_EQ(run.output.rfind("ringroll: ", 0), 0u) << run.output;
    }
}

TEST(AppScenario, HelpListsEveryFlag) {
    const RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* flag :
         {"--headless", "--no-render", "--autoplay", "--levels", "--seconds", "--seed", "--fixed-dt",
          "--window", "--screen", "--prefs-dir", "--input", "--screenshot", "--ads", "--quality"}) {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
    }
}

TEST(AppScenario, AutoplayWinsTheFirstLevelTheSameWayEveryTime) {
    const auto first = FreshDir("auto-1");
    const auto second = FreshDir("auto-2");
    const RunResult a = RunGame(kHeadless + " " + kAutoplay + " --prefs-dir " + first.string());
    const RunResult b = RunGame("--no-render " + kAutoplay + " --prefs-dir " + second.string());
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const auto levelLine = [](const std::string& out) {
        const size_t at = out.find("level 1: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    EXPECT_EQ(levelLine(a.output).rfind("level 1: won ", 0), 0u) << a.output;
    EXPECT_EQ(levelLine(a.output), levelLine(b.output)) << "drawing must not change the game";
    EXPECT_NE(ReadFile(first / "prefs.json").find("\"CurrentLevelIndex\""), std::string::npos);
}
