// kill -9 at random moments while the store saves, then a start of the real game on the same folder,
// round after round: the game must never find damaged data nor miss a save that had returned. Takes
// a few minutes, so it runs only when asked for: ctest --preset kill (label "kill").

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/data/PrefsStore.h"
#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;
using AtomicFile::WriteStage;

constexpr int kKillsDuringSaves = 200;

// Big enough that a kill often lands in the middle of writing it.
std::string BigText(int counter) {
    return std::string(64 * 1024, static_cast<char>('a' + counter % 26)) + std::to_string(counter);
}

// What the saving process shares with the test: whether it is inside Save right now.
struct SaverState {
    std::atomic<int> inSave{0};
};

// Saves ever larger counters into `dir` until killed, reporting each one on `reports` once its save
// has returned.
[[noreturn]] void SaveForever(const fs::path& dir, int reports, SaverState& state) {
    Prefs prefs;
    // Holding every step open a little lets the kills land inside each one, not mostly in fsync.
    prefs.SetWriteFault([](WriteStage stage, const fs::path&) {
        ::usleep(stage == WriteStage::Write ? 2000 : 200);
        return 0;
    });
    prefs.Open(dir);
    for (int counter = prefs.GetInt("counter") + 1;; ++counter) {
        prefs.SetInt("counter", counter);
        prefs.SetString("big", BigText(counter));
        state.inSave = 1;
        const bool saved = prefs.Save();
        state.inSave = 0;
        if (saved && ::write(reports, &counter, sizeof counter) != sizeof counter) ::_exit(1);
    }
}

}  // namespace

TEST(SaveKillLoop, KillsDuringSavesNeverDamageOrLoseProgress) {
    const fs::path dir = FreshDir("kill-loop");
    auto* state = static_cast<SaverState*>(
        ::mmap(nullptr, sizeof(SaverState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(state, MAP_FAILED);
    new (state) SaverState;
    std::mt19937 random(20261223);
    std::uniform_real_distribution<double> partOfASave(0.0, 1.0);

    int kills = 0;
    int killsDuringSaves = 0;
    int damagedLoads = 0;
    int lostProgress = 0;
    int confirmed = 0;
    while (killsDuringSaves < kKillsDuringSaves && kills < 2 * kKillsDuringSaves) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            ::close(reports[0]);
            SaveForever(dir, reports[1], *state);
        }
        ::close(reports[1]);
        // Two finished saves tell how long one takes; the kill comes at a random point of a later one.
        bool saved = ::read(reports[0], &confirmed, sizeof confirmed) == sizeof confirmed;
        const auto firstSaved = std::chrono::steady_clock::now();
        saved = saved && ::read(reports[0], &confirmed, sizeof confirmed) == sizeof confirmed;
        const auto oneSave = std::chrono::steady_clock::now() - firstSaved;
        if (saved) std::this_thread::sleep_for(oneSave * partOfASave(random));
        // Stopped first, so whether the kill lands inside a save is known for sure.
        ::kill(saver, SIGSTOP);
        ::waitpid(saver, nullptr, WUNTRACED);
        killsDuringSaves += state->inSave.load();
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        ++kills;
        ASSERT_TRUE(saved) << "the saving process never finished a save";
        for (int value; ::read(reports[0], &value, sizeof value) == sizeof value;)
            confirmed = value;
        ::close(reports[0]);

        // The game starts on the folder as a player would after the crash, and saves on its way out.
        const GameRun run = RunGame("--no-render --seconds 0.05 --fixed-dt 0.02 --prefs-dir " + dir.string());
        Prefs prefs;
        prefs.Open(dir);
        const int counter = prefs.GetInt("counter");
        const bool damaged = run.exitCode != 0 || !run.err.empty() || !prefs.LoadWarning().empty();
        // Every save that returned is kept; only the one in flight may or may not have landed.
        const bool lost =
            counter < confirmed || counter > confirmed + 1 || prefs.GetString("big") != BigText(counter);
        damagedLoads += damaged;
        lostProgress += lost;
        EXPECT_FALSE(damaged) << "kill " << kills << ": " << run.err << prefs.LoadWarning();
        EXPECT_FALSE(lost) << "kill " << kills << ": counter " << counter << ", confirmed " << confirmed;
    }
    ::munmap(state, sizeof(SaverState));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();

    std::printf("kill loop: %d kills, %d during a save, %d damaged loads, %d lost progress\n", kills,
                killsDuringSaves, damagedLoads, lostProgress);
    EXPECT_GE(killsDuringSaves, kKillsDuringSaves);
    EXPECT_EQ(damagedLoads, 0);
    EXPECT_EQ(lostProgress, 0);
}
