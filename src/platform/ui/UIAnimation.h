#pragma once
// A screen's entrance and exit: each listed element has a hidden pose (a scale, a fade
// through a CanvasGroup, a slide by an offset) and its own timings. The intro starts each
// element in its hidden pose and eases it to the pose it has in the template, when the
// screen is enabled; the outro eases the elements to their hidden poses on demand and
// reports how long that takes, which the screen manager waits for before removing it.
// Both run in real time by default, so a paused game (time scale 0) still animates its UI.
//
//   {"type": "UIAnimation", "elements": [
//      {"target": "Panel", "scale": 0.6, "alpha": 0, "duration": 0.35, "ease": "OutBack"},
//      {"target": "Panel/PlayButton", "offset": [0, -400], "delay": 0.1, "outroDuration": 0.2}]}

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

ENUM_NAMES(Ease, {Ease::Linear, "Linear"}, {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"},
           {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
           {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
           {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"},
           {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"},
           {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"},
           {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"},
           {Ease::InOutCirc, "InOutCirc"}, {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"},
           {Ease::InOutBack, "InOutBack"}, {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"},
           {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
           {Ease::InOutBounce, "InOutBounce"});

struct UIAnimationElement {
    /// The animated object, a path in the template; unset animates the component's own object.
    Ref<GameObject> target;
    /// Scale factor while hidden; 1 (default) does not scale.
    float scale = 1.0f;
    /// CanvasGroup alpha while hidden; 1 (default) does not fade.
    float alpha = 1.0f;
    /// Canvas units the element is moved by while hidden; [0, 0] (default) does not slide.
    Vector2 offset{0.0f};
    /// Intro seconds, wait before it and easing; defaults 0.3, 0, OutQuad.
    float duration = 0.3f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    /// Outro seconds, wait before it and easing; defaults 0.25, 0, InQuad.
    float outroDuration = 0.25f;
    float outroDelay = 0.0f;
    Ease outroEase = Ease::InQuad;
};
DESIGNER_STRUCT(UIAnimationElement, Field("target", &UIAnimationElement::target),
                Field("scale", &UIAnimationElement::scale), Field("alpha", &UIAnimationElement::alpha),
                Field("offset", &UIAnimationElement::offset),
                Field("duration", &UIAnimationElement::duration), Field("delay", &UIAnimationElement::delay),
                Field("ease", &UIAnimationElement::ease),
                Field("outroDuration", &UIAnimationElement::outroDuration),
                Field("outroDelay", &UIAnimationElement::outroDelay),
                Field("outroEase", &UIAnimationElement::outroEase));

class UIAnimation : public Component {
public:
    std::vector<UIAnimationElement> elements;
    /// Plays the intro each time the object is enabled; default true.
    bool playIntroOnEnable = true;
    /// Runs in real time, unaffected by the time scale; default true.
    bool unscaledTime = true;

    /// Plays the intro from the hidden poses; returns its length in seconds (the longest element).
    float PlayIntro();
    /// Plays the outro to the hidden poses; returns its length in seconds (the longest element).
    float PlayOutro();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ElementPose {
        Vector3 scale{1.0f};
        Vector2 position{0.0f};
        float alpha = 1.0f;
    };

    GameObject* TargetOf(const UIAnimationElement& element) const;
    /// The element's pose in the template (shown) or with its hidden settings applied.
    ElementPose PoseOf(size_t index, bool hidden) const;
    /// Puts an element in a pose at once.
    void Place(size_t index, bool hidden);
    /// Eases an element to a pose.
    void Animate(size_t index, bool hidden, float duration, float delay, Ease ease);

    /// Each element's pose in the template, which the intro ends in.
    std::vector<ElementPose> shown_;
};
