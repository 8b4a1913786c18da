#include "gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/RectTransform.h"
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"
#include "ring/RoadType.h"
#include "ui/MouseDownZone.h"

REGISTER_COMPONENT(Autopilot, Field("startDelay", &Autopilot::startDelay),
                   Field("deadZone", &Autopilot::deadZone), Field("giveUpAfter", &Autopilot::giveUpAfter),
                   Field("lookAhead", &Autopilot::lookAhead),
                   Field("obstacleAhead", &Autopilot::obstacleAhead),
                   Field("obstacleBehind", &Autopilot::obstacleBehind),
                   Field("dodgeRoll", &Autopilot::dodgeRoll), Field("idle", &Autopilot::idle),
                   Field("levels", &Autopilot::levels));

namespace {

float Signed(float degrees) {
    const float a = CircleManager::NormalizeAngle(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

CharacterController* Runner() {
    return Scene::Current()->FindObjectOfType<CharacterController>();
}

float RunnerZ() {
    const CharacterController* runner = Runner();
    return runner ? runner->transform()->position().z : 0.0f;
}

/// Parts a half of the ring must hold to bridge an empty centre (6 per part, 37 degrees).
constexpr int BridgeParts = 7;

}  // namespace

void Autopilot::Start() {
    StartSequence(this, Play());
}

Sequence Autopilot::Play() {
    for (int played = 0; played < levels; ++played) {
        const GameManager* game = GameManager::Instance;
        // A level is ready to start when the run is neither on nor over; a finished level offers
        // nothing to tap until the game shows its result screens.
        const double since = Time::time;
        co_await WaitUntil([game, since] {
            return (game && !game->IsLevelStart && !game->IsGameOver && !game->IsLevelSuccess) ||
                   Time::time - since > 10.0;
        });
        if (!game || game->IsLevelStart) {
            const int level = LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 0;
            char line[96];
            std::snprintf(line, sizeof line, "level %d: no level to start after the last one ended", level);
            Report(line);
            break;
        }
        co_await WaitSeconds(startDelay);
        co_await PlayLevel();
    }
    Application::Quit();
}

Sequence Autopilot::PlayLevel() {
    GameManager* game = GameManager::Instance;
    ReadRoad();
    // Tap the play zone once the menu shows it, as often as it takes to start the run.
    const double menuShown = Time::time;
    while (!game->IsLevelStart && Time::time - menuShown < giveUpAfter) {
        Tap();
        co_await NextFrame();
        Release();
        co_await WaitSeconds(startDelay);
    }
    const double started = Time::time;
    while (!game->IsLevelSuccess && !game->IsGameOver && Time::time - started < giveUpAfter) {
        if (!idle) Steer();
        co_await NextFrame();
    }
    Release();
    const float runTime = static_cast<float>(Time::time - started);
    // The finish plays on its own; the result comes when it is over.
    const double finished = Time::time;
    if (game->IsLevelSuccess) {
        co_await WaitUntil(
            [game, finished] { return game->LevelCompleteRequested || Time::time - finished > 60.0; });
    }
    const int level = LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 0;
    char line[160];
    if (game->IsLevelSuccess) {
        std::snprintf(line, sizeof line, "level %d: won coins=%d parts=%d keys=%d multiplier=%g time=%.1f",
                      level, game->CollectedCoinCount, game->CollectedCirclePartCount,
                      game->FakeKeyCount - game->RunStartKeyCount, game->RewardMultiplier, runTime);
    } else if (game->IsGameOver) {
        std::snprintf(line, sizeof line, "level %d: failed at=%.1f time=%.1f", level, RunnerZ(), runTime);
    } else {
        std::snprintf(line, sizeof line, "level %d: unfinished at=%.1f", level, RunnerZ());
    }
    Report(line);
}

// What a player sees of the road: where each special stretch starts and ends and what it is,
// and where the obstacles stand.
void Autopilot::ReadRoad() {
    stretches_.clear();
    hazards_.clear();
    for (const RoadType* section : Scene::Current()->FindObjectsOfType<RoadType>()) {
        const Collider* volume = section->GetComponent<Collider>();
        if (!volume || section->Kind() == 1) continue;
        const Transform* piece = section->transform()->parent();
        const Bounds box = volume->bounds();
        stretches_.push_back(
            {box.min().z, box.max().z, section->Kind(), Signed(piece ? piece->eulerAngles().z : 0.0f)});
    }
    for (const Obstacle* obstacle : Scene::Current()->FindObjectsOfType<Obstacle>()) {
        const Vector3 at = obstacle->transform()->position();
        hazards_.push_back({at.z, at.x});
    }
}

float Autopilot::TargetRoll() const {
    const float z = RunnerZ();
    for (const Stretch& stretch : stretches_) {
        if (z + lookAhead >= stretch.from && z <= stretch.to) return RollFor(stretch);
    }
    // Lean the ring away from an obstacle's side so that it chips as few parts as it can.
    for (const Hazard& hazard : hazards_) {
        if (z + obstacleAhead >= hazard.z && z <= hazard.z + obstacleBehind)
            return hazard.x > 0.0f ? -dodgeRoll : dodgeRoll;
    }
    // Upright on the plain road, where the pickups stand on the centre line.
    return 0.0f;
}

float Autopilot::RollFor(const Stretch& stretch) const {
    const CircleManager* ring = CircleManager::Instance;
    const int left = ring ? ring->LeftObjectsCount : 0;
    const int right = ring ? ring->RightObjectsCount : 0;
    switch (stretch.kind) {
        case 2:
            return -45.0f;
        case 3:
            return 45.0f;
        case 4:
            return stretch.stickAngle;
        case 5:
            // Bridge the gap with the longer half; a ring too short for it rides one edge.
            if (left >= BridgeParts && left >= right) return 4.0f;
            if (right >= BridgeParts) return -4.0f;
            return 60.0f;
        case 6:
            return 58.0f;
        case 7:
            return -58.0f;
    }
    return 0.0f;
}

float Autopilot::CurrentRoll() const {
    const CharacterController* runner = Runner();
    return runner ? Signed(runner->transform()->eulerAngles().z) : 0.0f;
}

void Autopilot::Steer() {
    const CharacterController* runner = Runner();
    if (!runner) return;
    const float error = Signed(TargetRoll() - CurrentRoll());
    if (std::fabs(error) <= deadZone) {
        Release();
        return;
    }
    // The drag that closes the gap in one step, at most a twentieth of the screen a frame.
    const float degreesPerPixel = Time::fixedDeltaTime * runner->RotateSensivity;
    const float maxStep = 0.05f * static_cast<float>(Screen::width);
    Press(std::clamp(error / degreesPerPixel, -maxStep, maxStep));
}

void Autopilot::Press(float dx) {
    const float y = 0.3f * static_cast<float>(Screen::height);
    if (!holding_) {
        pointerX_ = 0.5f * static_cast<float>(Screen::width);
        Input::Feed({PointerAction::Down, {pointerX_, y}});
        holding_ = true;
        return;
    }
    // Near the screen edge a player lifts the thumb and presses again in the middle.
    if (pointerX_ + dx < 0.0f || pointerX_ + dx > static_cast<float>(Screen::width)) {
        Release();
        return;
    }
    pointerX_ += dx;
    Input::Feed({PointerAction::Move, {pointerX_, y}});
}

void Autopilot::Release() {
    if (!holding_) return;
    Input::Feed({PointerAction::Up, {pointerX_, 0.3f * static_cast<float>(Screen::height)}});
    holding_ = false;
}

// The start tap lands on the main menu's play zone where the screen shows it.
void Autopilot::Tap() {
    const MouseDownZone* zone = Scene::Current()->FindObjectOfType<MouseDownZone>();
    const Vector2 at =
        zone ? RectTransform::ScreenRectOf(*zone->gameObject()).center()
             : Vector2(0.5f * static_cast<float>(Screen::width), 0.5f * static_cast<float>(Screen::height));
    pointerX_ = at.x;
    Input::Feed({PointerAction::Down, at});
    holding_ = true;
}

void Autopilot::Report(const char* line) const {
    std::printf("%s\n", line);
    std::fflush(stdout);
}
