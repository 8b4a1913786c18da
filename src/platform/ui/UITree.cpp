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
    // Drawing, hits and layout never change the hierarchy (handlers run after the walk), so the
    // live list is walked without a copy; by index, so even a change could not invalidate it.
    const std::vector<Transform*>& children = object.transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        WalkObject(*children[i]->gameObject(), state, visit);
}

/// Lays out the object in its parent's rect, then its active children in its own, parents first.
void SyncBelow(GameObject& object, const Rect& parentRect) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return;
    if (auto* rt = object.GetComponent<RectTransform>()) rt->SyncWithin(parentRect);
    const Rect rect = RectTransform::RectWithin(object, parentRect);
    const std::vector<Transform*>& children = object.transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        SyncBelow(*children[i]->gameObject(), rect);
}

}  // namespace

void UITree::CanvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    scene.FindObjectsOfType(out);
    std::erase_if(out, [](const Canvas* c) { return !c->isRootCanvas(); });
    // Insertion sort: stable without the buffer std::stable_sort allocates, and a scene has few canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
    }
}

void UITree::Walk(Canvas& canvas, const std::function<void(GameObject&, const UIWalkState&)>& visit) {
    WalkObject(*canvas.gameObject(), UIWalkState{}, visit);
}

void UITree::SyncLayout(const Scene& scene) {
    static std::vector<Canvas*> canvases;
    CanvasesInDrawOrder(scene, canvases);
    for (Canvas* canvas : canvases) {
        canvas->SyncRootTransform();
        // A root canvas's rect is the screen's, whatever is above it.
        SyncBelow(*canvas->gameObject(), Rect{});
    }
}
