// The coin ledger reads only the coins' resource events of an analytics file, and says which lines
// it could not read instead of guessing.

#include <gtest/gtest.h>

#include <fstream>

#include "scenario/AnalyticsLedger.h"
#include "scenario/GameRun.h"

namespace {

// Eight lines cover the outcomes. The session start and the Gold event are ignored, and three coin
// changes are read. A missing amount, an unknown flow and a line cut short are kept as unreadable.
TEST(AnalyticsLedger, SumsTheCoinsSourcesAndSinksAndKeepsWhatItCannotRead) {
    const auto dir = FreshDir("ledger");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Read opens it.
    std::ofstream(dir / "analytics.jsonl")
        << R"({"category":"session_start"})"
           "\n"
           R"({"category":"resource","flow":"Source","currency":"Money","amount":34.0})"
           "\n"
           R"({"category":"resource","flow":"Sink","currency":"Money","amount":4500.0})"
           "\n"
           R"({"category":"resource","flow":"Source","currency":"Gold","amount":70.0})"
           "\n"
           R"({"category":"resource","flow":"Source","currency":"Money","amount":4499.6})"
           "\n"
           R"({"category":"resource","flow":"Source","currency":"Money"})"
           "\n"
           R"({"category":"resource","flow":"Sideways","currency":"Money","amount":5})"
           "\n"
           "{\"category\":\"resou\n";
    const AnalyticsLedger ledger = AnalyticsLedger::Read(dir);
    EXPECT_EQ(ledger.sources, 34 + 4500);
    EXPECT_EQ(ledger.sinks, 4500);
    EXPECT_EQ(ledger.changes, (std::vector<long long>{34, -4500, 4500}));
    // 34 - 4500 + 4500 leaves 34 above the starting 1000.
    EXPECT_EQ(ledger.Balance(), AnalyticsLedger::StartingBalance + 34);
    EXPECT_EQ(ledger.unreadable.size(), 3u);
}

// No balance is reported as none, not as the starting 1000 or as zero.
TEST(AnalyticsLedger, AFolderWithoutAGameHasNoStoredBalance) {
    const auto dir = FreshDir("ledger-empty");
    EXPECT_TRUE(AnalyticsLedger::Read(dir).changes.empty());
    EXPECT_EQ(AnalyticsLedger::StoredBalance(dir), std::nullopt);
}

}  // namespace
