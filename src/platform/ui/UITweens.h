#pragma once
// Tweens of UI properties on the current scene's tween engine, DOTween style: text and
// image opacity, image fill amounts, canvas-group alpha and anchored positions. Each is
// bound to its component and dies with it.

#include "platform/core/Math.h"
#include "platform/tween/TweenEngine.h"

class CanvasGroup;
class Image;
class RectTransform;
class Text;

Tween DOFade(Text* text, float to, float duration);
Tween DOFade(Image* image, float to, float duration);
Tween DOFade(CanvasGroup* group, float to, float duration);
/// The fill amount stays within 0..1 even under an overshooting ease.
Tween DOFillAmount(Image* image, float to, float duration);
Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration);
