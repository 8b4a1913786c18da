// Runs the real game and reads what its services left behind: the analytics lines of a played level.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/GameRun.h"

namespace {

std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> lines;
    std::ifstream stream(dir / "analytics.jsonl");
    for (std::string line; std::getline(stream, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(ServicesScenario, APlayedLevelReportsItsStartAndEndUnderTheDevicesId) {
    const auto dir = FreshDir("analytics");
    const GameRun run =
        RunGame("--no-render --autoplay --seed 5 --fixed-dt 0.0166667 --prefs-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string deviceId = ReadFile(dir / "device_id").substr(0, 32);
    const auto lines = AnalyticsLines(dir);
    std::vector<std::string> progression;
    for (const nlohmann::json& line : lines) {
        EXPECT_EQ(line["userId"], deviceId) << line.dump();
        if (line["category"] == "progression")
            progression.push_back(line["status"].get<std::string>() + " " +
                                  line["progression01"].get<std::string>());
    }
    const bool won = run.out.find("level 1: won") != std::string::npos;
    EXPECT_EQ(progression, (std::vector<std::string>{"Start 1", won ? "Complete 1" : "Fail 1"})) << run.out;
}

}  // namespace
