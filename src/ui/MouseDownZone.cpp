#include "ui/MouseDownZone.h"

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/UIMainMenu.h"

REGISTER_COMPONENT(MouseDownZone);

void MouseDownZone::OnPointerDown(Vector2) {
    const GameManager* game = GameManager::Instance;
    if (game && game->IsGamePaused) return;
    UIMainMenu* menu = Scene::Current()->FindObjectOfType<UIMainMenu>();
    if (!menu) return;
    menu->SetPlayButton();
    // The finger that starts the run goes on to steer it: a player presses to play and drags at once.
    if (game && game->IsLevelStart) UIEventSystem::HandPressToGame();
}
