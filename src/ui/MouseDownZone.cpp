/*
 * Hands a press to the UIMainMenu found in the current scene; a missing GameManager counts as not
 * paused.
 */
#include "ui/MouseDownZone.h"

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Scene.h"
#include "ui/UIMainMenu.h"

REGISTER_COMPONENT(MouseDownZone);

void MouseDownZone::OnPointerDown(Vector2) {
    const GameManager* game = GameManager::Instance;
    if (game && game->IsGamePaused) return;
    if (UIMainMenu* menu = Scene::Current()->FindObjectOfType<UIMainMenu>()) menu->SetPlayButton();
}
