// A thousand levels in one headless game, played by the mixed autopilot: it steers or idles, claims
// or declines, passes through the chest screen and shops, level after level. The game must not
// crash or stop, its memory must stay flat, and the coins it holds at the end must be what the
// analytics lines say came and went. Takes many minutes, so it runs only when asked for:
// ctest --preset soak (label "soak").

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/PrefsStore.h"
#include "scenario/AnalyticsLedger.h"
#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

namespace {

namespace fs = std::filesystem;

/// Levels measured; one more is asked for, so that the game still runs when the last measured
/// level's line comes and its memory can be read.
constexpr int kLevels = 1000;
constexpr int kFirstReading = 100;
/// What the resident memory may grow between the readings. The game keeps its last 4096 analytics
/// events in memory, about 1.1 kB each and 3.7 a level, so that history alone grows by some 3.5 MB
/// between the readings, and the heap grows in steps of half a megabyte; with the history held to a
/// few events the live heap stays flat over the levels. A leak of 10 kB a level is over it.
constexpr long kGrowthAllowedKb = 8 * 1024;

struct Memory {
    long rssKb = -1;
    long peakKb = -1;
};

// The resident and peak resident set of a running process, from /proc/PID/status.
Memory ReadMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory memory;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) memory.rssKb = std::stol(line.substr(6));
        if (line.rfind("VmHWM:", 0) == 0) memory.peakKb = std::stol(line.substr(6));
    }
    return memory;
}

/// The game itself (no shell between, so that its process id is the game's), started with its stdout
/// on a pipe that the test reads line by line as it plays, and its log in a file.
class StreamedGame {
public:
    StreamedGame(const std::vector<std::string>& args, const fs::path& log) {
        int out[2];
        if (::pipe(out) != 0) return;
        std::vector<char*> argv{const_cast<char*>(RINGROLL_BINARY)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(127);
            ::close(out[0]);
            ::close(out[1]);
            ::close(err);
            ::execv(RINGROLL_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        lines_ = ::fdopen(out[0], "r");
    }
    ~StreamedGame() {
        if (lines_) std::fclose(lines_);
        if (pid_ > 0) Wait();
    }
    StreamedGame(const StreamedGame&) = delete;
    StreamedGame& operator=(const StreamedGame&) = delete;

    bool started() const { return pid_ > 0 && lines_; }
    pid_t pid() const { return pid_; }

    /// The next line it printed; false once its output has ended.
    bool NextLine(std::string& line) {
        char* text = nullptr;
        size_t capacity = 0;
        const ssize_t length = ::getline(&text, &capacity, lines_);
        if (length > 0) line.assign(text, text[length - 1] == '\n' ? length - 1 : length);
        std::free(text);
        return length > 0;
    }

    /// Its exit code (-1 when a signal ended it).
    int Wait() {
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    std::FILE* lines_ = nullptr;
};

/// What the lines of a mixed play showed.
struct Tally {
    int levels = 0;
    int wins = 0;
    int fails = 0;
    int claims = 0;
    int declines = 0;
    int idles = 0;
    int chests = 0;
    int storeVisits = 0;
    int purchases = 0;
    /// The level the next level line should name: the same again after a fail, the next after a win
    /// or a skip.
    int expectedLevel = 1;
};

void Count(const std::string& line, Tally& tally) {
    if (const auto level = ParseLevelLine(line)) {
        EXPECT_EQ(level->level, tally.expectedLevel) << line;
        tally.expectedLevel = level->Next();
        ++tally.levels;
        ++(level->won ? tally.wins : tally.fails);
    } else if (line.rfind("mix: ", 0) == 0) {
        ++(line.find(" claim") != std::string::npos ? tally.claims : tally.declines);
        tally.idles += line.find(" idle") != std::string::npos;
        tally.chests += line.find(" chest") != std::string::npos;
        tally.storeVisits += line.find(" shop") != std::string::npos;
    } else if (line.rfind("store: unlocked ", 0) == 0) {
        ++tally.purchases;
    } else if (line.rfind("chest: opened ", 0) != 0) {
        // The only other line is a shopping level's of what its chest visit paid.
        ADD_FAILURE() << "unexpected line: " << line;
    }
}

}  // namespace

TEST(Soak, AThousandMixedLevelsRunWithFlatMemoryAndEveryCoinAccountedFor) {
    const fs::path dir = FreshDir("soak");
    const fs::path prefs = dir / "prefs";
    const fs::path log = dir / "log.txt";
    const auto started = std::chrono::steady_clock::now();
    StreamedGame game({"--no-render", "--autoplay", "mix", "--levels", std::to_string(kLevels + 1), "--seed",
                       "2026", "--fixed-dt", "0.0166667", "--prefs-dir", prefs.string()},
                      log);
    ASSERT_TRUE(game.started());

    Tally tally;
    Memory first;
    Memory last;
    for (std::string line; game.NextLine(line);) {
        const int before = tally.levels;
        Count(line, tally);
        if (tally.levels == before || tally.levels % kFirstReading != 0) continue;
        const Memory now = ReadMemory(game.pid());
        std::printf("after %4d levels: VmRSS %ld kB, VmHWM %ld kB, %.0f s\n", tally.levels, now.rssKb,
                    now.peakKb,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        std::fflush(stdout);
        if (tally.levels == kFirstReading) first = now;
        if (tally.levels == kLevels) last = now;
    }
    const int exitCode = game.Wait();
    ASSERT_EQ(exitCode, 0) << ReadFile(log);
    std::printf(
        "levels %d: won %d, failed %d; steered %d, idled %d; claimed %d, declined %d; chest %d, "
        "store %d, unlocked %d\n",
        tally.levels, tally.wins, tally.fails, tally.levels - tally.idles, tally.idles, tally.claims,
        tally.declines, tally.chests, tally.storeVisits, tally.purchases);

    EXPECT_EQ(tally.levels, kLevels + 1);
    for (const int seen : {tally.wins, tally.fails, tally.idles, tally.claims, tally.declines, tally.chests,
                           tally.storeVisits, tally.purchases})
        EXPECT_GT(seen, 0);

    ASSERT_GT(first.rssKb, 0);
    ASSERT_GT(last.rssKb, 0);
    EXPECT_LE(last.rssKb - first.rssKb, kGrowthAllowedKb)
        << "VmRSS " << first.rssKb << " kB after " << kFirstReading << " levels, " << last.rssKb
        << " kB after " << kLevels;

    // The coins held are the first start's plus every credit less every spend reported on the way.
    const AnalyticsLedger ledger = AnalyticsLedger::Read(prefs);
    std::printf("coins: %lld at the start, %lld credited, %lld spent, %lld expected\n",
                AnalyticsLedger::StartingBalance, ledger.sources, ledger.sinks, ledger.Balance());
    EXPECT_TRUE(ledger.unreadable.empty()) << ledger.unreadable.front();
    EXPECT_EQ(AnalyticsLedger::StoredBalance(prefs), ledger.Balance());
    Prefs saved;
    saved.Open(prefs);
    EXPECT_EQ(saved.GetInt("CurrentLevelIndex"), tally.expectedLevel);
}
