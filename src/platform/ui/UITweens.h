#pragma once
// Tweens of UI properties on the current scene's tween engine, each started by one call: text and
// image opacity, image fill amounts, canvas-group alpha and anchored positions. Each is
// bound to its component and dies with it.

#include "platform/core/Math.h"
#include "platform/tween/TweenEngine.h"

class CanvasGroup;
class Image;
class RectTransform;
class Text;

Tween TweenFade(Text* text, float to, float duration);
Tween TweenFade(Image* image, float to, float duration);
Tween TweenFade(CanvasGroup* group, float to, float duration);
/// The fill amount stays within 0..1 even under an overshooting ease.
Tween TweenFillAmount(Image* image, float to, float duration);
Tween TweenAnchorPos(RectTransform* rect, Vector2 to, float duration);
