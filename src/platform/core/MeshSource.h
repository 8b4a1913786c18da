#pragma once
// A component that shows a mesh says which one through this interface, so that modules other than
// the one drawing it can use its shape: a MeshCollider without points of its own builds its hull
// from the mesh of its object's MeshSource (the MeshRenderer).

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"

class MeshSource {
public:
    virtual ~MeshSource() = default;
    /// The mesh shown; null when there is none.
    virtual const Mesh* shownMesh() const = 0;

    /// The vertex positions of the mesh `object` shows, or null when it shows none.
    static const std::vector<Vector3>* PointsOf(const GameObject* object) {
        const MeshSource* source = object ? object->GetComponent<MeshSource>() : nullptr;
        const Mesh* mesh = source ? source->shownMesh() : nullptr;
        return mesh ? &mesh->positions : nullptr;
    }
};
