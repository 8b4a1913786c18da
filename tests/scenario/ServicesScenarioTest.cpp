// Runs the real game and reads what its services left behind: the analytics lines of a played level.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/AnalyticsLedger.h"
#include "scenario/GameRun.h"

namespace {

// Parses every line of the folder's analytics.jsonl as a JSON value of its own. A malformed line
// throws from parse and so fails the test. A missing file gives an empty list, which shows up
// later as missing progression events.
std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> lines;
    std::ifstream stream(dir / "analytics.jsonl");
    for (std::string line; std::getline(stream, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(ServicesScenario, APlayedLevelReportsItsStartEndAndCoinsUnderTheDevicesId) {
    const struct {
        const char* args;
        int level;
    } cases[] = {{"", 1}, {"--level 2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto dir = FreshDir("analytics");
        const GameRun run = RunGame(std::string("--no-render --autoplay ") + c.args +
                                    " --seed 5 --fixed-dt 0.0166667 --prefs-dir " + dir.string());
        ASSERT_EQ(run.exitCode, 0) << run.err;

        // Cuts off whatever follows the first 32 characters, such as a line end. substr accepts a
        // shorter text too, so the size check below is what rejects a truncated id.
        const std::string deviceId = ReadFile(dir / "device_id").substr(0, 32);
        ASSERT_EQ(deviceId.size(), 32u);
        std::vector<std::string> progression;
        for (const nlohmann::json& line : AnalyticsLines(dir)) {
            EXPECT_EQ(line["userId"], deviceId) << line.dump();
            if (line["category"] == "progression")
                progression.push_back(line["status"].get<std::string>() + " " +
                                      line["progression01"].get<std::string>());
        }
        const std::string level = std::to_string(c.level);
        // The expected end event follows the game's own output, so the test holds for a win and a
        // loss alike: level 2 gives "Start 2" and then "Complete 2" or "Fail 2".
        const bool won = run.out.find("level " + level + ": won") != std::string::npos;
        EXPECT_EQ(progression,
                  (std::vector<std::string>{"Start " + level, (won ? "Complete " : "Fail ") + level}))
            << run.out;
        // Every coin that came or went since the first start was reported.
        const AnalyticsLedger ledger = AnalyticsLedger::Read(dir);
        // front() is evaluated only when the expectation fails, so it never runs on an empty list.
        EXPECT_TRUE(ledger.unreadable.empty()) << ledger.unreadable.front();
        EXPECT_EQ(AnalyticsLedger::StoredBalance(dir), ledger.Balance());
    }
}

}  // namespace
