#pragma once
// A collider shaped as the convex hull of a mesh: of `hullPoints` when they are
// given, else of the object's mesh, which the render module hands over through
// `meshPointsOf`. The hull follows the object's world scale.

#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class GameObject;

class MeshCollider : public Collider {
public:
    /// Points in the object's local space whose convex hull is the shape; when empty the
    /// object's mesh gives them. Assign a new list to change the shape. Default empty.
    std::vector<Vector3> hullPoints;

    /// The vertex positions of an object's mesh, or null when it has none. Set by the render
    /// module; until then only `hullPoints` shape mesh colliders.
    static inline std::function<const std::vector<Vector3>*(GameObject*)> meshPointsOf;

protected:
    ShapeKey CurrentShapeKey() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return Vec3::Zero; }

private:
    const std::vector<Vector3>* Points() const;
};
