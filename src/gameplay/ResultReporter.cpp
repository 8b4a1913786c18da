/*
 * One sequence and a per-frame update share the work of turning a run into a line of text. Watch
 * loops from menu to run start, run end, result screen and menu again, moves stage_ along and
 * saves what it reads at each point. Update counts ring events only while stage_ is Running, by
 * comparing a frame with the one before. ResultLine, ResultTail and RingTail each give a piece of
 * the text, and FlushLevel prints early from the same fields.
 */
#include "gameplay/ResultReporter.h"

#include <algorithm>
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
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"

using namespace GameReadings;

namespace {

bool RunStarted() {
    return GameManager::Instance && GameManager::Instance->IsLevelStart;
}

bool RunEnded() {
    const GameManager* game = GameManager::Instance;
    return game && (game->IsLevelSuccess || game->IsGameOver);
}

int HalfParts() {
    const CircleManager* ring = CircleManager::Instance;
    return ring ? ring->LeftObjectsCount + ring->RightObjectsCount : 0;
}

int Obstacles() {
    return static_cast<int>(Scene::Current()->FindObjectsOfType<Obstacle>().size());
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
    // Clears the pointer only if it is still this object's, so a reporter that woke later stays
    // reachable.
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
        combos_ = smashes_ = breaks_ = 0;
        comboBefore_ = false;
        // Baselines for Update's first comparison; values left from the previous run would count
        // as a break or smashes.
        partsBefore_ = HalfParts();
        obstaclesBefore_ = Obstacles();
        co_await WaitUntil(RunEnded, "run end");
        stage_ = Stage::Ended;
        runTime_ = static_cast<float>(Time::time - started_);
        at_ = RunnerZ();
        won_ = GameManager::Instance->IsLevelSuccess;
        // A won run prints short=0 whatever LastFailCause holds.
        short_ = !won_ && (GameManager::Instance->LastFailCause == FailCause::TooShortForTheGap ||
                           GameManager::Instance->LastFailCause == FailCause::TooShortForTheRoll);
        co_await WaitUntil(ResultShown, "result screen");
        stage_ = Stage::OnResult;
        line_ = ResultLine();
        // Taken before the coins are paid out, so ResultTail can subtract: 40 here and 62 at the
        // menu gives paid=22.
        moneyBefore_ = Money();
        co_await WaitUntil(Autopilot::MenuReady, "menu again");
        Print(line_ + ResultTail() + RingTail());
    }
}

void ResultReporter::Update() {
    // Without a ring HalfParts is 0, which would pass for a break.
    if (stage_ != Stage::Running || !CircleManager::Instance) return;
    const bool combo = CircleManager::Instance->ComboActive;
    const int parts = HalfParts();
    const int obstacles = Obstacles();
    // Counts the rising edge, so a combo lasting many frames adds one.
    combos_ += combo && !comboBefore_ ? 1 : 0;
    // Only a combo destroys an obstacle, and only an exit gate's break makes the ring shorter.
    smashes_ += std::max(0, obstaclesBefore_ - obstacles);
    // Adds one per frame with a loss, whatever its size: 12 parts to 8 is one break, while 5
    // obstacles to 3 is two smashes.
    breaks_ += parts < partsBefore_ ? 1 : 0;
    comboBefore_ = combo;
    partsBefore_ = parts;
    obstaclesBefore_ = obstacles;
}

void ResultReporter::FlushLevel() {
    if (stage_ == Stage::Ended) Print(ResultLine() + RingTail());
    if (stage_ == Stage::OnResult) Print(line_ + ResultTail() + RingTail());
    if (stage_ == Stage::Ended || stage_ == Stage::OnResult) {
        // The next line belongs to the next level the menu starts.
        StopAllSequences(this);
        // The stopped Watch would have printed this level again at the menu.
        StartSequence(this, Watch());
    }
}

void ResultReporter::Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Piped stdout is buffered, so the flush delivers each line at once.
    std::fflush(stdout);
}

std::string ResultReporter::ResultLine() const {
    const GameManager* game = GameManager::Instance;
    char line[160];
    if (game->IsLevelSuccess) {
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
    // The level number moves past level_ only when the failed level was left behind; a retry keeps
    // it equal and adds nothing.
    return LevelNumber() > level_ ? " skipped" : "";
}

std::string ResultReporter::RingTail() const {
    return " combos=" + std::to_string(combos_) + " smashes=" + std::to_string(smashes_) +
           " breaks=" + std::to_string(breaks_) + " short=" + (short_ ? "1" : "0");
}
