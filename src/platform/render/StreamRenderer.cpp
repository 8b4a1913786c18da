/*
 * Keeps a component in RenderList<StreamRenderer> between OnEnable() and OnDisable(), and sorts by
 * the transform's position unless overridden.
 */
#include "platform/render/StreamRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"

Vector3 StreamRenderer::sortPoint() const {
    return transform()->position();
}

void StreamRenderer::OnEnable() {
    RenderList<StreamRenderer>::Add(this);
}

void StreamRenderer::OnDisable() {
    RenderList<StreamRenderer>::Remove(this);
}
