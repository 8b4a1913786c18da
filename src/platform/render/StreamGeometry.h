#pragma once
// Geometry rebuilt every frame (particles, trails, 3D text), gathered into one vertex and
// index array so the whole frame's worth uploads at once. Indices are absolute.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

struct StreamVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Vector4 color;
};

struct StreamGeometry {
    std::vector<StreamVertex> vertices;
    std::vector<uint32_t> indices;

    /// Appends a quad, corners in order around it (streamed geometry draws without face culling,
    /// so either direction round works).
    void AddQuad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c, const StreamVertex& d) {
        auto first = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};
