/*
 * Polls button 0 each frame and starts the run unless IsLevelStart is already set.
 */
#include "gameplay/TapToStart.h"

#include "gameplay/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Input.h"

REGISTER_COMPONENT(TapToStart);

void TapToStart::Update() {
    GameManager* game = GameManager::Instance;
    if (game && !game->IsLevelStart && Input::GetMouseButtonDown(0)) game->StartRun();
}
