// A collector's twenty levels: the autopilot goes through the chest screen whenever it holds three
// keys and through the store after every level, where it unlocks and wears skins. Every coin that
// came or went is in the analytics file, each unlock's price exactly once.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "progress/Stores.h"
#include "scenario/AnalyticsLedger.h"
#include "scenario/GameRun.h"

namespace {

struct Unlock {
    std::string skin;
    long long price = 0;
};

std::vector<Unlock> Unlocks(const std::string& out) {
    const std::regex line(R"(^store: unlocked (\w+) for (\d+)$)");
    std::vector<Unlock> unlocks;
    std::istringstream text(out);
    std::smatch match;
    for (std::string row; std::getline(text, row);) {
        if (std::regex_match(row, match, line)) unlocks.push_back({match[1], std::stoll(match[2])});
    }
    return unlocks;
}

bool Unlocked(const Stores& stores, const std::string& skin) {
    for (const Category& category : stores.categories) {
        for (const Items& item : category.items) {
            if (item.ItemName == skin) return item.isBuyed;
        }
    }
    return false;
}

TEST(ShopScenario, TwentyLevelsOfChestsAndUnlocksAddUpInTheAnalytics) {
    const auto dir = FreshDir("shop");
    const GameRun run = RunGame(
        "--no-render --autoplay --levels 20 --shop --seed 4 --fixed-dt 0.0166667 "
        "--prefs-dir " +
        dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CountLines(run.out, ": won ") + CountLines(run.out, ": failed "), 20) << run.out;
    EXPECT_EQ(CountLines(run.out, "stopped"), 0) << run.out;
    EXPECT_GE(CountLines(run.out, "chest: opened "), 1) << run.out;
    const std::vector<Unlock> unlocks = Unlocks(run.out);
    ASSERT_FALSE(unlocks.empty()) << run.out;

    const AnalyticsLedger ledger = AnalyticsLedger::Read(dir);
    EXPECT_TRUE(ledger.unreadable.empty()) << ledger.unreadable.front();
    EXPECT_EQ(AnalyticsLedger::StoredBalance(dir), ledger.Balance()) << run.out;
    // Unlocks are the only spending: the sinks are their prices, in order, each once.
    std::vector<long long> sinks;
    for (long long change : ledger.changes) {
        if (change < 0) sinks.push_back(-change);
    }
    std::vector<long long> prices;
    for (const Unlock& unlock : unlocks)
        prices.push_back(unlock.price);
    EXPECT_EQ(sinks, prices) << run.out;

    // Every skin it unlocked stays unlocked, and the ring wears the last.
    Prefs saved;
    saved.Open(dir);
    Stores stores;
    ASSERT_TRUE(FromJson(saved.GetString("UIStoreItems"), stores));
    for (const Unlock& unlock : unlocks)
        EXPECT_TRUE(Unlocked(stores, unlock.skin)) << unlock.skin;
    EXPECT_EQ(saved.GetString("CurrentCirclePartName"), unlocks.back().skin);
}

}  // namespace
