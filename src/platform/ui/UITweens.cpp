/*
 * Eases the opacity, fill or position of a UI component to a target value. The functions hand the
 * tween engine the component, a getter and a setter that hold its raw pointer, so the tween must
 * stay bound to that component. A null component gives an empty Tween.
 */
#include "platform/ui/UITweens.h"

#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Shared by the text and image fades, which both pass their component as a Graphic.
Tween FadeGraphic(Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    return DOFloat(
        graphic, [graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, to,
        duration);
}

}  // namespace

Tween DOFade(Text* text, float to, float duration) {
    return FadeGraphic(text, to, duration);
}

Tween DOFade(Image* image, float to, float duration) {
    return FadeGraphic(image, to, duration);
}

Tween DOFade(CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    return DOFloat(
        group, [group] { return static_cast<float>(group->alpha); }, [group](float a) { group->alpha = a; },
        to, duration);
}

Tween DOFillAmount(Image* image, float to, float duration) {
    if (!image) return {};
    return DOFloat(
        image, [image] { return static_cast<float>(image->fillAmount); },
        [image](float amount) { image->SetFillAmount(amount); }, to, duration);
}

// Also needs a current scene, whose engine it uses directly. The position travels as a Vector3
// with z 0, and the setter drops z again.
Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration) {
    Scene* scene = Scene::Current();
    if (!rect || !scene) return {};
    return TweenEngine::Of(*scene).To(
        rect, std::function<Vector3()>([rect] { return Vector3(rect->anchoredPosition, 0.0f); }),
        std::function<void(const Vector3&)>(
            [rect](const Vector3& p) { rect->SetAnchoredPosition(Vector2(p)); }),
        Vector3(to, 0.0f), duration);
}
