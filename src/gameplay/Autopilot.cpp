#include "gameplay/Autopilot.h"

#include <cstdio>

#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "ring/CircleManager.h"
#include "ui/MouseDownZone.h"

REGISTER_COMPONENT(Autopilot, Field("startDelay", &Autopilot::startDelay),
                   Field("deadZone", &Autopilot::deadZone), Field("giveUpAfter", &Autopilot::giveUpAfter));

namespace {

float Signed(float degrees) {
    const float a = CircleManager::NormalizeAngle(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

CharacterController* Runner() {
    return Scene::Current()->FindObjectOfType<CharacterController>();
}

}  // namespace

float Autopilot::TargetRoll() const {
    return 0.0f;
}

float Autopilot::CurrentRoll() const {
    const CharacterController* runner = Runner();
    return runner ? Signed(runner->transform()->eulerAngles().z) : 0.0f;
}

void Autopilot::Update() {
    GameManager* game = GameManager::Instance;
    if (!game || phase_ == Phase::Done) return;
    if (phase_ == Phase::Menu) {
        if (game->IsLevelStart) {
            Release();
            phase_ = Phase::Running;
            runTime_ = 0.0f;
            return;
        }
        menuTime_ += Time::deltaTime;
        if (menuTime_ >= startDelay) TapPlayZone();
        return;
    }
    runTime_ += Time::deltaTime;
    const int level = LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 0;
    const CharacterController* runner = Runner();
    const float at = runner ? runner->transform()->position().z : 0.0f;
    char line[160];
    if (game->LevelCompleteRequested) {
        std::snprintf(line, sizeof line, "level %d: won coins=%d parts=%d keys=%d multiplier=%g", level,
                      game->CollectedCoinCount, game->CollectedCirclePartCount,
                      game->FakeKeyCount - game->RunStartKeyCount, game->RewardMultiplier);
        Report(line);
    } else if (game->IsLevelSuccess) {
        // The finish plays on its own; the result comes when it is over.
        Release();
    } else if (game->IsGameOver) {
        std::snprintf(line, sizeof line, "level %d: failed at=%.1f", level, at);
        Report(line);
    } else if (runTime_ > giveUpAfter) {
        std::snprintf(line, sizeof line, "level %d: unfinished at=%.1f", level, at);
        Report(line);
    } else {
        Steer();
    }
}

void Autopilot::Steer() {
    const CharacterController* runner = Runner();
    if (!runner) return;
    const float error = Signed(TargetRoll() - CurrentRoll());
    if (std::fabs(error) <= deadZone) {
        Release();
        return;
    }
    // Half the drag that would close the gap in one step, so the roll settles without overshoot.
    const float degreesPerPixel = Time::fixedDeltaTime * runner->RotateSensivity;
    const float maxStep = 0.05f * static_cast<float>(Screen::width);
    Press(std::clamp(0.5f * error / degreesPerPixel, -maxStep, maxStep));
}

void Autopilot::TapPlayZone() {
    if (holding_) {
        Release();
        return;
    }
    const MouseDownZone* zone = Scene::Current()->FindObjectOfType<MouseDownZone>();
    if (!zone) return;
    const Vector2 centre = RectTransform::ScreenRectOf(*zone->gameObject()).center();
    pointerX_ = centre.x;
    Input::Feed({PointerAction::Down, centre});
    holding_ = true;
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

void Autopilot::Report(const std::string& line) {
    Release();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // The result screens take the player on from here once they exist; until then one level ends the run.
    phase_ = Phase::Done;
    Application::Quit();
}
