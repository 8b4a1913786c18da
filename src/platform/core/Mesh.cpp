#include "platform/core/Mesh.h"

#include <atomic>

namespace {

// One counter for all meshes, so a mesh allocated where a destroyed one lived never
// matches the GPU copy the renderer cached for the old one.
std::atomic<uint64_t> nextVersion{1};

}  // namespace

void Mesh::MarkChanged() {
    if (positions.empty()) {
        bounds_ = MeshBounds{};
    } else {
        bounds_.min = bounds_.max = positions.front();
        for (const Vector3& p : positions) {
            bounds_.min = glm::min(bounds_.min, p);
            bounds_.max = glm::max(bounds_.max, p);
        }
    }
    version_ = nextVersion.fetch_add(1);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Area-weighted face normal: the cross product's length is twice the triangle area.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vec3::Up;
    }
}
