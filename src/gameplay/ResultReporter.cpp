/*
 * Follows one level at a time in a sequence that loops from the menu to the result and back. Each
 * wait that ends moves the stage on and copies readings into fields, because the line is printed
 * only after the menu has returned. FlushLevel goes by the stage to tell which of those fields
 * already belong to the current level.
 */
#include "gameplay/ResultReporter.h"

#include <cstdio>

#include "gameplay/Autopilot.h"
#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameReadings.h"
#include "gameplay/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/sequence/SequenceRunner.h"
#include "progress/AppValueController.h"

using namespace GameReadings;

namespace {

bool RunStarted() {
    return GameManager::Instance && GameManager::Instance->IsLevelStart;
}

bool RunEnded() {
    const GameManager* game = GameManager::Instance;
    return game && (game->IsLevelSuccess || game->IsGameOver);
}

bool ResultShown() {
    const Autopilot::Shown shown = Autopilot::ShownScreen();
    return shown == Autopilot::Shown::LevelComplete || shown == Autopilot::Shown::LevelFailed;
}

}  // namespace

void ResultReporter::Awake() {
    Instance = this;
}

void ResultReporter::Start() {
    StartSequence(this, Watch());
}

void ResultReporter::OnDestroy() {
    // A newer instance may have taken the slot and must stay registered.
    if (Instance == this) Instance = nullptr;
}

Sequence ResultReporter::Watch() {
    for (;;) {
        stage_ = Stage::Waiting;
        co_await WaitUntil(Autopilot::MenuReady, "menu");
        co_await WaitUntil(RunStarted, "run start");
        stage_ = Stage::Running;
        level_ = LevelNumber();
        started_ = Time::time;
        co_await WaitUntil(RunEnded, "run end");
        stage_ = Stage::Ended;
        runTime_ = static_cast<float>(Time::time - started_);
        at_ = RunnerZ();
        // ResultTail runs once the menu is back, so it goes by this copy.
        won_ = GameManager::Instance->IsLevelSuccess;
        co_await WaitUntil(ResultShown, "result screen");
        stage_ = Stage::OnResult;
        line_ = ResultLine();
        // Baseline for the payout: 100 coins here and 122 at the menu give paid=22.
        moneyBefore_ = Money();
        co_await WaitUntil(Autopilot::MenuReady, "menu again");
        Print(line_ + ResultTail());
    }
}

void ResultReporter::FlushLevel() {
    // No tail yet: moneyBefore_ is set only once the result screen shows.
    if (stage_ == Stage::Ended) Print(ResultLine());
    if (stage_ == Stage::OnResult) Print(line_ + ResultTail());
    if (stage_ == Stage::Ended || stage_ == Stage::OnResult) {
        // The next line belongs to the next level the menu starts.
        StopAllSequences(this);
        // The stopped sequence was still waiting for the menu and would print this level again.
        StartSequence(this, Watch());
    }
}

void ResultReporter::Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string ResultReporter::ResultLine() const {
    const GameManager* game = GameManager::Instance;
    char line[160];
    if (game->IsLevelSuccess) {
        // Keys are the gain of this run: 5 now and 3 at its start give keys=2.
        std::snprintf(line, sizeof line, "level %d: won coins=%d parts=%d keys=%d multiplier=%g time=%.1f",
                      level_, game->CollectedCoinCount, game->CollectedCirclePartCount,
                      game->FakeKeyCount - game->RunStartKeyCount, game->RewardMultiplier, runTime_);
    } else {
        std::snprintf(line, sizeof line, "level %d: failed at=%.1f time=%.1f", level_, at_, runTime_);
    }
    return line;
}

// What the result screens made of the level: the coins a win paid, or a failed level skipped.
std::string ResultReporter::ResultTail() const {
    if (won_) return " paid=" + std::to_string(Money() - moneyBefore_);
    // With level_ at 4, a current number of 5 gives the skipped mark and 4 gives nothing.
    return LevelNumber() > level_ ? " skipped" : "";
}
