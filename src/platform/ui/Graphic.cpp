/*
 * Combines a graphic's own Transform and colour with what the UI walk hands down.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UITree.h"

Matrix4 Graphic::ScreenMatrix(const UIWalkState& state) const {
    // The press matrix stands on the left, so it acts after the Transform.
    return state.press * transform()->localToWorldMatrix();
}

Color Graphic::Tinted(const Color& c, const UIWalkState& state) const {
    return c * state.tint;
}
