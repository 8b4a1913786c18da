/*
 * Moves the listed elements between the pose recorded in Awake and a hidden pose derived from it.
 * Awake fills shown_ index for index with elements, and PoseOf works from that record, not from
 * the live object, so interrupted or repeated runs do not drift. Place applies a pose at once,
 * while Animate starts tweens owned by this component. PlayIntro and PlayOutro kill those tweens
 * first, so that the two do not fight over an element.
 */
#include "platform/ui/UIAnimation.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(UIAnimation, Field("elements", &UIAnimation::elements),
                   Field("playIntroOnEnable", &UIAnimation::playIntroOnEnable),
                   Field("unscaledTime", &UIAnimation::unscaledTime));

namespace {

// SetPositionOf has to choose between anchored and local position the same way, since values read
// here are written back there.
Vector2 PositionOf(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt->anchoredPosition;
    return Vector2(object.transform()->localPosition());
}

void SetPositionOf(GameObject& object, Vector2 position) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        rt->SetAnchoredPosition(position);
    } else {
        // The slide works on x and y alone, so z is carried over.
        object.transform()->SetLocalPosition(Vector3(position, object.transform()->localPosition().z));
    }
}

}  // namespace

GameObject* UIAnimation::TargetOf(const UIAnimationElement& element) const {
    return element.target ? element.target.Get() : gameObject();
}

void UIAnimation::Awake() {
    shown_.clear();
    for (const UIAnimationElement& element : elements) {
        GameObject* target = TargetOf(element);
        ElementPose pose;
        if (target) {
            pose.scale = target->transform()->localScale();
            pose.position = PositionOf(*target);
            auto* group = target->GetComponent<CanvasGroup>();
            // Place and Animate only look a group up, so a fading element must get one here.
            if (!group && element.alpha != 1.0f) group = target->AddComponent<CanvasGroup>();
            if (group) pose.alpha = group->alpha;
        }
        // Stored even without a target, to keep both lists aligned.
        shown_.push_back(pose);
    }
}

void UIAnimation::OnEnable() {
    if (playIntroOnEnable) PlayIntro();
}

void UIAnimation::OnDisable() {
    KillTweens(this);
}

// Scale multiplies and offset adds, but alpha replaces: a recorded scale 1, position (0, 100) and
// alpha 0.8 with settings 0.6, (0, -400) and 0 give 0.6, (0, -300) and 0. The index is unchecked;
// the callers' loops keep it in range.
UIAnimation::ElementPose UIAnimation::PoseOf(size_t index, bool hidden) const {
    ElementPose pose = shown_[index];
    if (!hidden) return pose;
    const UIAnimationElement& e = elements[index];
    pose.scale *= e.scale;
    pose.position += e.offset;
    pose.alpha = e.alpha;
    return pose;
}

void UIAnimation::Place(size_t index, bool hidden) {
    const UIAnimationElement& e = elements[index];
    GameObject* target = TargetOf(e);
    if (!target) return;
    const ElementPose pose = PoseOf(index, hidden);
    // A setting at its neutral value leaves that property untouched.
    if (e.scale != 1.0f) target->transform()->SetLocalScale(pose.scale);
    if (e.offset != Vector2(0.0f)) SetPositionOf(*target, pose.position);
    if (auto* group = target->GetComponent<CanvasGroup>(); group && e.alpha != 1.0f)
        group->alpha = pose.alpha;
}

// Only the end pose is passed on and the start comes from the getters, so an outro begun midway
// through an intro continues from where the element is.
void UIAnimation::Animate(size_t index, bool hidden, float duration, float delay, Ease ease) {
    const UIAnimationElement& e = elements[index];
    GameObject* target = TargetOf(e);
    Scene* scene = Scene::Current();
    if (!target || !scene) return;
    const ElementPose pose = PoseOf(index, hidden);
    // The callbacks run in later frames, when the target may be gone, so they test a Ref on each
    // call.
    const Ref<GameObject> object(target);
    auto settle = [&](Tween tween) { tween.SetDelay(delay).SetEase(ease).SetUpdateUnscaled(unscaledTime); };
    if (e.scale != 1.0f) {
        settle(TweenEngine::Of(*scene).To(this, std::function<Vector3()>([object] {
                                              return object ? object->transform()->localScale() : Vec3::One;
                                          }),
                                          std::function<void(const Vector3&)>([object](const Vector3& s) {
                                              if (object) object->transform()->SetLocalScale(s);
                                          }),
                                          pose.scale, duration));
    }
    if (e.offset != Vector2(0.0f)) {
        settle(TweenEngine::Of(*scene).To(this, std::function<Vector3()>([object] {
                                              return object ? Vector3(PositionOf(*object), 0.0f) : Vec3::Zero;
                                          }),
                                          std::function<void(const Vector3&)>([object](const Vector3& p) {
                                              if (object) SetPositionOf(*object, Vector2(p));
                                          }),
                                          Vector3(pose.position, 0.0f), duration));
    }
    if (e.alpha != 1.0f) {
        const Ref<CanvasGroup> group(target->GetComponent<CanvasGroup>());
        settle(TweenFloat(
            this, [group] { return group ? static_cast<float>(group->alpha) : 1.0f; },
            [group](float a) {
                if (group) group->alpha = a;
            },
            pose.alpha, duration));
    }
}

float UIAnimation::PlayIntro() {
    KillTweens(this);
    float length = 0.0f;
    // Before Awake shown_ is empty, so nothing plays and the result is 0.
    for (size_t i = 0; i < elements.size() && i < shown_.size(); ++i) {
        // Hidden first, so that a delayed element waits out of sight.
        Place(i, true);
        Animate(i, false, elements[i].duration, elements[i].delay, elements[i].ease);
        // Delays 0 and 0.1 with durations 0.35 and 0.3 give 0.4: the latest end, not the longest
        // duration.
        length = std::max(length, elements[i].delay + elements[i].duration);
    }
    return length;
}

float UIAnimation::PlayOutro() {
    KillTweens(this);
    float length = 0.0f;
    for (size_t i = 0; i < elements.size() && i < shown_.size(); ++i) {
        Animate(i, true, elements[i].outroDuration, elements[i].outroDelay, elements[i].outroEase);
        length = std::max(length, elements[i].outroDelay + elements[i].outroDuration);
    }
    return length;
}
