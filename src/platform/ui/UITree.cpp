#include "platform/ui/UITree.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

/// Scales about `pivot` (screen pixels) by `scale`.
Matrix4 ScaleAbout(Vector3 pivot, float scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), pivot);
    m = glm::scale(m, Vector3(scale, scale, 1.0f));
    return glm::translate(m, -pivot);
}

UIWalkState Inherit(const GameObject& object, UIWalkState state) {
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
        state.tint.w *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (const auto* button = object.GetComponent<Button>(); button && button->enabled()) {
        state.tint *= button->StateTint();
        const float scale = button->PressScale();
        if (scale != 1.0f) {
            const Vector3 pivot = Vector3(state.press * Vector4(object.transform()->position(), 1.0f));
            state.press = ScaleAbout(pivot, scale) * state.press;
        }
    }
    return state;
}

void WalkObject(GameObject& object, const UIWalkState& parentState,
                const std::function<void(GameObject&, const UIWalkState&)>& visit) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return;
    const UIWalkState state = Inherit(object, parentState);
    visit(object, state);
    // A snapshot: drawing and hits never change the hierarchy, but handlers run later may.
    const std::vector<Transform*> children = object.transform()->children();
    for (Transform* child : children)
        WalkObject(*child->gameObject(), state, visit);
}

}  // namespace

std::vector<Canvas*> UITree::CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !c->isRootCanvas(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

void UITree::Walk(Canvas& canvas, const std::function<void(GameObject&, const UIWalkState&)>& visit) {
    WalkObject(*canvas.gameObject(), UIWalkState{}, visit);
}

void UITree::SyncLayout(const Scene& scene) {
    for (Canvas* canvas : CanvasesInDrawOrder(scene)) {
        canvas->SyncRootTransform();
        Walk(*canvas, [](GameObject& object, const UIWalkState&) {
            if (auto* rt = object.GetComponent<RectTransform>()) rt->Sync();
        });
    }
}
