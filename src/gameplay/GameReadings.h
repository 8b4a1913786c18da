#pragma once
// What the autopilot and the result reporter read off the game, as a player reads the screen: the
// level shown, the coins held, and where the runner is. Each is 0 (or null) while its keeper is gone.

#include "gameplay/CharacterController.h"
#include "gameplay/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "progress/AppValueController.h"

namespace GameReadings {

inline int LevelNumber() {
    return LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 0;
}

inline int Money() {
    return AppValueController::Instance ? AppValueController::Instance->MONEY : 0;
}

inline CharacterController* Runner() {
    return Scene::Current()->FindObjectOfType<CharacterController>();
}

inline float RunnerZ() {
    const CharacterController* runner = Runner();
    return runner ? runner->transform()->position().z : 0.0f;
}

}  // namespace GameReadings
