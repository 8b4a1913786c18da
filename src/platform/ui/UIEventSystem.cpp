/*
 * Turns the frame's mouse button state into calls on one pointer handler. Press finds the graphic
 * under the pointer with Raycast, resolves it to a component with HandlerFor and stores that in
 * PressOwner. Drags and the release then go to the stored owner, whatever lies under the pointer
 * by then. Only a click needs a second raycast.
 */
#include "platform/ui/UIEventSystem.h"

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerHandler.h"
#include "platform/ui/UITree.h"

namespace {

/// The engine context's part behind the event system.
struct UIEventState {
    /// The component that took the current press, if it is still alive.
    Ref<Component> pressOwner;
};

Ref<Component>& PressOwner() {
    return EngineContext::Part<UIEventState>().pressOwner;
}

UIPointerHandler* AsHandler(Component* c) {
    // UIPointerHandler does not derive from Component, so the cast goes across the hierarchy at
    // run time.
    return c ? dynamic_cast<UIPointerHandler*>(c) : nullptr;
}

/// The first enabled pointer handler on the hit object or above it.
Component* HandlerFor(const Graphic* hit) {
    if (!hit) return nullptr;
    // The climb starts at the hit object itself, so a press on a label inside a button reaches the
    // button.
    for (const Transform* t = hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsAlive() && c->enabled() && AsHandler(c.get())) return c.get();
        }
    }
    return nullptr;
}

void Press(const Scene& scene, Vector2 position) {
    const Graphic* hit = UIEventSystem::Raycast(scene, position);
    // Set even when no handler is found: a plain raycast target still keeps the press from the
    // game.
    Input::pointerOverUI = hit != nullptr;
    // Stored before OnPointerDown runs, so that a handler calling HandPressToGame from there
    // clears it for good.
    PressOwner().Reset(HandlerFor(hit));
    if (auto* handler = AsHandler(PressOwner().Get())) handler->OnPointerDown(position);
}

void Release(const Scene& scene, Vector2 position) {
    const Ref<Component> owner = PressOwner();
    // Cleared before the callbacks, which therefore see no press in progress.
    PressOwner().Reset();
    auto* handler = AsHandler(owner);
    if (!handler) return;
    // This call may destroy or disable the owner, so the click check below tests the Ref and
    // raycasts afresh.
    handler->OnPointerUp(position);
    // The release's own handler must be the one that took the press (and still live): a click.
    if (owner && HandlerFor(UIEventSystem::Raycast(scene, position)) == owner) handler->OnPointerClick();
}

}  // namespace

void UIEventSystem::Route() {
    const Scene* scene = Scene::Current();
    if (!scene) return;
    const bool down = Input::GetMouseButtonDown();
    const bool held = Input::GetMouseButton();
    const bool up = Input::GetMouseButtonUp();
    // The frame after a release no press is in progress.
    if (!down && !held && !up) Input::pointerOverUI = false;
    // Must come before the raycasts, which test against the laid-out rects.
    UITree::SyncLayout(*scene);
    const Vector2 position = Input::mousePosition();
    // Down is handled before up, so a tap that starts and ends within one frame still gets both
    // calls and can click.
    if (down) Press(*scene, position);
    if (held && !down) {
        if (auto* handler = AsHandler(PressOwner().Get())) handler->OnPointerDrag(position);
    }
    if (up) Release(*scene, position);
}

void UIEventSystem::HandPressToGame() {
    Input::pointerOverUI = false;
    // With no owner left, the later drags and the release reach no handler and no click follows.
    PressOwner().Reset();
}

Graphic* UIEventSystem::Raycast(Vector2 screenPoint) {
    const Scene* scene = Scene::Current();
    return scene ? Raycast(*scene, screenPoint) : nullptr;
}

Component* UIEventSystem::HandlerAt(Vector2 screenPoint) {
    return HandlerFor(Raycast(screenPoint));
}

Graphic* UIEventSystem::Raycast(const Scene& scene, Vector2 screenPoint) {
    Graphic* top = nullptr;
    static std::vector<Canvas*> canvases;
    UITree::CanvasesInDrawOrder(scene, canvases);
    for (Canvas* canvas : canvases) {
        UITree::Walk(*canvas, [&](GameObject& object, const UIWalkState& state) {
            if (!state.blocksRaycasts) return;
            object.ForEachComponent<Graphic>([&](Graphic* g) {
                if (g->enabled() && g->raycastTarget &&
                    RectTransform::ContainsScreenPoint(object, screenPoint))
                    top = g;
            });
        });
    }
    return top;
}
