// The quality the game draws at, as a player sees it: the level the device chose at the first run
// (low on a screen narrower than 1920 pixels) on every start, and --quality over it on every start,
// the first included. Two starts draw the same picture exactly when they play at the same level.

#include <gtest/gtest.h>

#include <string>

#include "scenario/GameRun.h"

namespace {

struct Start {
    /// Started once before on the same folder, so the device's choice is already stored.
    bool again;
    std::string quality;
};

struct QualityCase {
    const char* name;
    Start a, b;
    bool samePicture;
};

/// The menu drawn at 2 s of a seeded start on a 360-pixel-wide screen.
std::string MenuPicture(const Start& start, const std::string& name) {
    const auto dir = FreshDir("quality-" + name);
    const std::string folder = " --prefs-dir " + dir.string();
    if (start.again) {
        const GameRun first = RunGame("--no-render --seconds 0.2 --fixed-dt 0.02" + folder);
        EXPECT_EQ(first.exitCode, 0) << first.err;
    }
    const auto shot = dir / "menu.png";
    const std::string quality = start.quality.empty() ? "" : " --quality " + start.quality;
    const GameRun run = RunGame("--headless --window 360x640 --seed 1 --fixed-dt 0.0166667 --seconds 2" +
                                quality + " --screenshot " + shot.string() + folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(shot);
}

class QualityChoice : public ::testing::TestWithParam<QualityCase> {};

TEST_P(QualityChoice, TheGameDrawsAtTheChosenLevel) {
    const QualityCase& c = GetParam();
    const std::string a = MenuPicture(c.a, std::string(c.name) + "-a");
    const std::string b = MenuPicture(c.b, std::string(c.name) + "-b");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(a == b, c.samePicture);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, QualityChoice,
    ::testing::Values(QualityCase{"CommandLineWinsOnTheFirstStart", {false, "0"}, {false, "1"}, false},
                      QualityCase{"TheDeviceChoosesLowOnANarrowScreen", {true, ""}, {true, "0"}, true},
                      QualityCase{"TheDevicesChoiceIsNotHigh", {true, ""}, {true, "1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
