#pragma once
// How the UI is walked, once for drawing and once for pointer hits, so both agree on
// what is on top: root canvases by sortingOrder (equal orders in creation order), and
// inside a canvas the active objects parents-first in hierarchy order, later siblings
// over earlier ones. Walking carries what a subtree inherits: canvas-group alpha and
// raycast blocking, and the tint and press scale of a button above.

#include <functional>
#include <vector>

#include "platform/core/Math.h"

class Canvas;
class GameObject;
class Scene;

struct UIWalkState {
    /// Multiplies colours below: canvas-group alpha and the state tints of buttons.
    Color tint{1.0f};
    /// Applied in screen space after each object's own transform (a pressed button shrinks its subtree).
    Matrix4 press{1.0f};
    /// False under a canvas group that lets the pointer through.
    bool blocksRaycasts = true;
};

class UITree {
public:
    /// Enabled, active root canvases in draw order, into `out` (a caller's scratch array reused
    /// every frame, so walking the UI does not allocate).
    static void CanvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& out);
    /// Visits the canvas's object and its active descendants in draw order.
    static void Walk(Canvas& canvas, const std::function<void(GameObject&, const UIWalkState&)>& visit);
    /// Puts every root canvas over the screen and every RectTransform's pivot in its Transform.
    static void SyncLayout(const Scene& scene);
};
