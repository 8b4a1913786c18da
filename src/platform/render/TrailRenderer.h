#pragma once
// A ribbon left behind the transform: a point is dropped whenever it has moved
// minVertexDistance, points older than `time` seconds fall off, and the strip between them
// faces the camera, narrowing from startWidth at the head to endWidth at the tail and
// blending startColor to endColor the same way.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/StreamRenderer.h"

class TrailRenderer : public StreamRenderer {
public:
    /// Seconds a point stays.
    float time = 0.5f;
    /// Metres across at the head and at the tail.
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Metres the transform moves before a new point is dropped.
    float minVertexDistance = 0.1f;
    /// While false no points are added (the old ones still fade away).
    bool emitting = true;
    /// Null uses the built-in alpha-blended unlit material.
    Material* material = nullptr;

    /// Removes every point (call after teleporting the object).
    void Clear();
    /// Points currently kept, oldest first (world space).
    int pointCount() const { return static_cast<int>(points_.size()); }

    void LateUpdate() override;
    Material* streamMaterial() override;
    void BuildGeometry(const View& view, StreamGeometry& out) override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::vector<Point> points_;
};
