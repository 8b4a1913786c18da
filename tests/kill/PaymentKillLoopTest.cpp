// kill -9 at random moments of autoplayed play that claims and declines, opens the chest and shops,
// then a start of the real game on the same folder, round after round. The coin ledger is the
// analytics file, which the game appends to (and flushes) as each payment is made: what the game
// saved before a kill must be the folder's state before the kill plus the session's payments up to
// the last frame, each with what it buys or causes. Counted, and expected to stay 0:
//   - levels paid twice: a level's payout saved while the level is still to play (a restart replays
//     and pays it again), or a level paid in two sessions;
//   - payments without their purchase: a skin's price saved without its unlock;
//   - coins lost: a saved balance that no prefix of the payments explains (more than the last
//     frame's payment missing), or a restart that does not show what was saved.
// Takes about ten minutes, so it runs only when asked for: ctest --test-dir build/relwithtests -L
// payments (or with the other kill loops, ctest --preset kill).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/PrefsStore.h"
#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 500;
/// A fresh folder now and then, so that the store (which runs out of skins) keeps being played.
constexpr int kKillsPerFolder = 25;
/// The shipped prices: the n-th unlock (from 0) costs 4500 + 3100 n.
constexpr long long kFirstPrice = 4500;
constexpr long long kPriceStep = 3100;

/// What a folder's saved data says about the economy.
struct Saved {
    long long money = 0;
    int level = 0;
    int keys = 0;
    /// "HaveItemsCount", and the skins the stored dataset marks as owned (-1 before the store has
    /// stored one).
    int unlocked = 0;
    int owned = -1;
    bool damaged = false;

    bool operator==(const Saved&) const = default;
};

int IntOf(const Prefs::Values& values, const std::string& key) {
    const auto found = values.find(key);
    return found != values.end() && found->second.index() == 0 ? std::get<int>(found->second) : 0;
}

int OwnedSkins(const Prefs::Values& values) {
    const auto found = values.find("UIStoreItems");
    if (found == values.end() || found->second.index() != 2) return -1;
    const nlohmann::json dataset =
        nlohmann::json::parse(std::get<std::string>(found->second), nullptr, false);
    int owned = 0;
    if (!dataset.is_object()) return owned;
    for (const nlohmann::json& category : dataset.value("categories", nlohmann::json::array())) {
        for (const nlohmann::json& item : category.value("items", nlohmann::json::array()))
            owned += item.value("isBuyed", false) ? 1 : 0;
    }
    return owned;
}

Saved ReadSaved(const fs::path& dir) {
    const Prefs::Snapshot snapshot = Prefs::Peek(dir);
    return {IntOf(snapshot.values, "MONEY"), IntOf(snapshot.values, "CurrentLevelIndex"),
            IntOf(snapshot.values, "Key"),   IntOf(snapshot.values, "HaveItemsCount"),
            OwnedSkins(snapshot.values),     !snapshot.problems.empty()};
}

/// One line of the analytics file that matters here: a payment, or the start or end of a level.
struct Event {
    enum Kind { Payment, LevelStart, LevelWon, LevelFailed } kind;
    /// Coins, signed (negative for a price), or the level's number.
    long long value;
};

/// The complete lines appended to the analytics file since `offset`, which moves past them.
std::vector<Event> EventsSince(const fs::path& file, std::streamoff& offset) {
    std::vector<Event> events;
    std::ifstream in(file, std::ios::binary);
    if (!in) return events;
    in.seekg(offset);
    for (std::string line; std::getline(in, line) && !in.eof();) {
        offset += static_cast<std::streamoff>(line.size()) + 1;
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object()) continue;
        const std::string category = event.value("category", "");
        if (category == "resource") {
            const auto amount = static_cast<long long>(event.value("amount", 0.0));
            events.push_back({Event::Payment, event.value("flow", "") == "Sink" ? -amount : amount});
        } else if (category == "progression") {
            const std::string status = event.value("status", "");
            const long long level = std::stoll(event.value("progression01", "0"));
            if (status == "Start") events.push_back({Event::LevelStart, level});
            if (status == "Complete") events.push_back({Event::LevelWon, level});
            if (status == "Fail") events.push_back({Event::LevelFailed, level});
        }
    }
    return events;
}

/// How many of the session's payments the saved balance holds: all of them, or all but the last
/// (made in the frame the kill cut short); -1 when neither explains it.
int SavedPayments(const std::vector<Event>& events, long long moneyBefore, long long moneyAfter) {
    std::vector<long long> balance{moneyBefore};
    for (const Event& event : events) {
        if (event.kind == Event::Payment) balance.push_back(balance.back() + event.value);
    }
    const int made = static_cast<int>(balance.size()) - 1;
    for (int saved = made; saved >= std::max(made - 1, 0); --saved) {
        if (balance[static_cast<size_t>(saved)] == moneyAfter) return saved;
    }
    return -1;
}

struct Tally {
    int kills = 0;
    int levelsPaidTwice = 0;
    int paymentsWithoutPurchase = 0;
    int coinsLost = 0;
    int damagedLoads = 0;
    /// What was checked: saved level payouts and saved prices.
    int levelPayouts = 0;
    int prices = 0;
};

/// Checks what one killed session saved against the state it started from and its payments.
class SessionCheck {
public:
    SessionCheck(Tally& tally, std::set<long long>& paidLevels) : tally_(tally), paidLevels_(paidLevels) {}

    void Run(const Saved& before, const std::vector<Event>& events, const Saved& after) {
        const int saved = SavedPayments(events, before.money, after.money);
        if (saved < 0) {
            ++tally_.coinsLost;
            ADD_FAILURE() << "kill " << tally_.kills << ": saved " << after.money << " coins from "
                          << before.money << ", which no run of the session's payments explains";
        }
        CheckLevels(events, saved < 0 ? 0 : saved, after);
        CheckPrices(events, saved < 0 ? 0 : saved, before, after);
    }

private:
    // A level's payout is the first payment after it was won, before the next level starts.
    void CheckLevels(const std::vector<Event>& events, int saved, const Saved& after) {
        int payment = 0;
        long long won = 0;
        for (const Event& event : events) {
            if (event.kind == Event::LevelWon) won = event.value;
            if (event.kind == Event::LevelStart || event.kind == Event::LevelFailed) won = 0;
            if (event.kind != Event::Payment) continue;
            const bool isSaved = payment++ < saved;
            if (won == 0 || !isSaved) continue;
            ++tally_.levelPayouts;
            const bool stillToPlay = after.level <= won;
            const bool paidBefore = !paidLevels_.insert(won).second;
            if (stillToPlay || paidBefore) {
                ++tally_.levelsPaidTwice;
                ADD_FAILURE() << "kill " << tally_.kills << ": level " << won << " paid"
                              << (stillToPlay ? " and saved still to play" : " a second time");
            }
            won = 0;
        }
    }

    // Every price saved comes with its skin: the n-th unlock's price with n + 1 skins unlocked.
    void CheckPrices(const std::vector<Event>& events, int saved, const Saved& before, const Saved& after) {
        int payment = 0;
        int prices = 0;
        long long lastPrice = 0;
        for (const Event& event : events) {
            if (event.kind != Event::Payment || payment++ >= saved || event.value >= 0) continue;
            ++prices;
            lastPrice = -event.value;
        }
        tally_.prices += prices;
        const int unlockedByLastPrice =
            prices == 0 ? 0 : static_cast<int>((lastPrice - kFirstPrice) / kPriceStep) + 1;
        // The first skin comes owned; every other one is an unlock.
        const bool outOfStep = after.owned >= 0 && after.owned != after.unlocked + 1;
        const bool missing =
            after.unlocked - before.unlocked < prices || after.unlocked < unlockedByLastPrice || outOfStep;
        if (missing) {
            ++tally_.paymentsWithoutPurchase;
            ADD_FAILURE() << "kill " << tally_.kills << ": " << prices << " prices saved (the last "
                          << lastPrice << "), unlocked " << before.unlocked << " -> " << after.unlocked
                          << ", owned " << after.owned;
        }
    }

    Tally& tally_;
    std::set<long long>& paidLevels_;
};

/// Starts the game on `dir` playing on and on, its output thrown away.
pid_t LaunchPlay(const fs::path& dir, unsigned seed) {
    const std::string command =
        std::string("exec ") + RINGROLL_BINARY +
        " --no-render --autoplay mix --shop --claim --levels 100000 --fixed-dt 0.0166667"
        " --seed " +
        std::to_string(seed) + " --prefs-dir " + dir.string() + " >/dev/null 2>&1";
    const pid_t game = ::fork();
    if (game == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return game;
}

/// The game started on the folder as a player would after the crash; it saves on its way out.
bool Restart(const fs::path& dir) {
    const GameRun run = RunGame("--no-render --seconds 0.05 --fixed-dt 0.02 --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0;
}

}  // namespace

TEST(PaymentKillLoop, KillsAtAnyMomentNeverPayTwiceNorLoseAPaymentOrItsPurchase) {
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> killAfterMs(50, 1600);
    Tally tally;
    const auto started = std::chrono::steady_clock::now();
    for (int folder = 0; tally.kills < kKills; ++folder) {
        const fs::path dir = FreshDir("payment-kill-" + std::to_string(folder));
        const fs::path analytics = dir / "analytics.jsonl";
        std::set<long long> paidLevels;
        SessionCheck check(tally, paidLevels);
        ASSERT_TRUE(Restart(dir));
        std::streamoff offset = 0;
        EventsSince(analytics, offset);
        Saved before = ReadSaved(dir);
        for (int round = 0; round < kKillsPerFolder && tally.kills < kKills; ++round) {
            const pid_t game = LaunchPlay(dir, random());
            ASSERT_GT(game, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
            ::kill(game, SIGKILL);
            ::waitpid(game, nullptr, 0);
            ++tally.kills;

            const Saved after = ReadSaved(dir);
            check.Run(before, EventsSince(analytics, offset), after);
            ASSERT_TRUE(Restart(dir));
            EventsSince(analytics, offset);
            const Saved restarted = ReadSaved(dir);
            tally.damagedLoads += after.damaged || restarted.damaged;
            if (!(restarted == after)) {
                ++tally.coinsLost;
                ADD_FAILURE() << "kill " << tally.kills << ": the restart shows " << restarted.money
                              << " coins, level " << restarted.level << ", where " << after.money
                              << " and level " << after.level << " were saved";
            }
            before = restarted;
        }
        fs::remove_all(dir);
    }
    const auto minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    std::printf(
        "payment kill loop: %d kills in %.1f min; %d level payouts and %d prices saved; %d levels paid "
        "twice, "
        "%d payments without their purchase, %d coins lost, %d damaged loads\n",
        tally.kills, minutes, tally.levelPayouts, tally.prices, tally.levelsPaidTwice,
        tally.paymentsWithoutPurchase, tally.coinsLost, tally.damagedLoads);
    EXPECT_EQ(tally.levelsPaidTwice, 0);
    EXPECT_EQ(tally.paymentsWithoutPurchase, 0);
    EXPECT_EQ(tally.coinsLost, 0);
    EXPECT_EQ(tally.damagedLoads, 0);
}
