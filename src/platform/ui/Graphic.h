#pragma once
// What the UI draws and what the pointer can hit: an Image or a Text with a colour and a
// raycast switch. Drawing multiplies the colour with the tint inherited in the walk
// (canvas-group alpha, button states).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class UIBatch;
struct UIWalkState;

class Graphic : public Component {
public:
    /// Straight RGBA, 0..1; alpha 0 draws nothing but still catches the pointer; default white.
    Color color{1.0f};
    /// Pointer presses on the element are caught by it (and given to a button above); default true.
    bool raycastTarget = true;

    float alpha() const { return color.w; }
    void SetAlpha(float alpha) { color.w = Mathf::Clamp01(alpha); }

    /// Adds the element's quads in screen pixels.
    virtual void Draw(UIBatch& batch, const UIWalkState& state) const = 0;

protected:
    /// Element units to screen pixels, press scale included.
    Matrix4 ScreenMatrix(const UIWalkState& state) const;
    Color Tinted(const Color& c, const UIWalkState& state) const;
};
