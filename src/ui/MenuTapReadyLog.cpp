/*
 * Tests each frame whether a press at the centre of the play zone would reach that zone, and
 * writes one timing line when it first does.
 */
#include "ui/MenuTapReadyLog.h"

#include <spdlog/spdlog.h>

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/MouseDownZone.h"

REGISTER_COMPONENT(MenuTapReadyLog);

void MenuTapReadyLog::Update() {
    // Update comes after this frame's pointer was routed, on the layout it was routed through.
    MouseDownZone* zone = Scene::Current()->FindObjectOfType<MouseDownZone>();
    if (!zone || (GameManager::Instance && GameManager::Instance->IsGamePaused)) return;
    const Vector2 centre = RectTransform::ScreenRectOf(*zone->gameObject()).center();
    // Anything covering the centre takes the hit instead, so the test simply repeats next frame.
    if (UIEventSystem::HandlerAt(centre) != zone) return;
    spdlog::debug("main menu takes a tap {:.0f} ms after start", ProcessClock::MillisecondsSinceStart());
    Destroy(gameObject());
}
