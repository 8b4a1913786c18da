#pragma once
// The root of a screen-space UI tree, drawn over the 3D scene. A canvas at the top of
// its hierarchy (no canvas above it) covers the whole screen: its Transform is kept at
// the screen's centre with the scaler's factor as scale, so its children lay out in
// canvas units and their Transforms read in pixels. A canvas nested under another one
// is an ordinary element of the outer tree.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GameObject;

class Canvas : public Component {
public:
    /// Draw order among root canvases: higher draws later, on top; default 0.
    int sortingOrder = 0;

    void Awake() override { SyncRootTransform(); }
    void OnEnable() override { SyncRootTransform(); }

    /// No canvas on any ancestor object.
    bool isRootCanvas() const;
    /// Pixels per canvas unit: the CanvasScaler's factor, or 1 without one.
    float scaleFactor() const;
    /// The canvas rect's size in canvas units: the screen divided by the scale factor.
    Vector2 size() const;
    /// Puts a root canvas's Transform over the screen (centre, scale factor, no rotation).
    void SyncRootTransform();

    /// The root canvas the object is drawn in (itself included), or null.
    static Canvas* RootOf(const GameObject& object);
};
