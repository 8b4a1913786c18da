#pragma once
// Base of the components whose geometry is rebuilt every frame facing the camera
// (particles, trails, 3D text). They draw in the transparent pass, back to front.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/StreamGeometry.h"

class Material;

class StreamRenderer : public Component {
public:
    /// The eye the geometry is built for: position and unit axes, world space.
    struct View {
        Vector3 position, right, up, forward;
    };

    /// The material to draw with this frame; null skips the draw.
    virtual Material* streamMaterial() = 0;
    /// Appends this frame's triangles (world space) to `out`.
    virtual void BuildGeometry(const View& view, StreamGeometry& out) = 0;
    /// The point whose distance from the eye orders the transparent draws.
    virtual Vector3 sortPoint() const;

    void OnEnable() override;
    void OnDisable() override;
};
