/*
 * Turns a UI property into a tween by handing the engine the component, a getter, a setter, a
 * target and a duration. A null component gives back a default Tween and starts nothing.
 */
#include "platform/ui/UITweens.h"

#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

Tween FadeGraphic(Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    // The lambdas capture the raw pointer. Passing the component as the first argument is what
    // binds the tween to it, so neither lambda outlives it.
    return TweenFloat(
        graphic, [graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, to,
        duration);
}

}  // namespace

Tween TweenFade(Text* text, float to, float duration) {
    return FadeGraphic(text, to, duration);
}

Tween TweenFade(Image* image, float to, float duration) {
    return FadeGraphic(image, to, duration);
}

Tween TweenFade(CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    return TweenFloat(
        group, [group] { return static_cast<float>(group->alpha); }, [group](float a) { group->alpha = a; },
        to, duration);
}

Tween TweenFillAmount(Image* image, float to, float duration) {
    if (!image) return {};
    return TweenFloat(
        image, [image] { return static_cast<float>(image->fillAmount); },
        [image](float amount) { image->SetFillAmount(amount); }, to, duration);
}

Tween TweenAnchorPos(RectTransform* rect, Vector2 to, float duration) {
    Scene* scene = Scene::Current();
    if (!rect || !scene) return {};
    // This goes to the engine as Vector3 values, so the 2D position travels with z at 0 and the
    // setter drops z again.
    return TweenEngine::Of(*scene).To(
        rect, std::function<Vector3()>([rect] { return Vector3(rect->anchoredPosition, 0.0f); }),
        std::function<void(const Vector3&)>(
            [rect](const Vector3& p) { rect->SetAnchoredPosition(Vector2(p)); }),
        Vector3(to, 0.0f), duration);
}
