#pragma once
// The base of the collider components. A collider gives its object a shape in
// the physics world. Solid colliders under a Rigidbody become part of that
// body's shape; triggers and colliders without a body are Bullet objects of
// their own that follow their transform (see PhysicsWorld.h). The shape follows
// the transform's world scale and is rebuilt when the designer values or the
// scale change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PoseFollower.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Reports overlaps through OnTriggerEnter/Stay/Exit instead of colliding solidly.
    /// Read at every physics step, so it may be switched at run time. Default false.
    bool isTrigger = false;

    /// The body this collider moves with: the nearest Rigidbody in the physics world on this
    /// object or one of its ancestors; null without one, or while the collider is not in a world.
    Rigidbody* attachedRigidbody() const { return body_; }
    /// The world-space box around the collider at its transform's current pose.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    /// Moved under another body: the collider moves with that one from the next step.
    void OnTransformParentChanged() override;

protected:
    /// The designer values a shape is built from; a change rebuilds the shape.
    struct ShapeKey {
        std::array<float, 7> values{};
        const void* source = nullptr;
        size_t count = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey CurrentShapeKey() const = 0;
    /// A new Bullet shape for the collider at world scale `scale` (an axis may be negative),
    /// around the shape's centre; null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    /// Where the shape's centre sits in the object's local space.
    virtual Vector3 ShapeCenter() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class TriggerContacts;

    /// Rebuilds the shape when its designer values or the world scale changed.
    void SyncShape();
    /// Puts the shape where it belongs now: into its body, or into a Bullet object of its own
    /// that follows the transform.
    void SyncPlacement();
    void InsertStandalone();
    void RemoveStandalone();
    void LeaveBody();
    /// Takes the collider out of the physics world entirely.
    void Release();

    Vector3 ShapeWorldPosition() const;
    /// The shape's pose relative to the attached body's origin.
    btTransform PoseInBody() const;
    /// The nearest body on this object or above it that is in the physics world.
    Rigidbody* FindRegisteredBody() const;

    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;
    /// Creation order, so that trigger callbacks run in the same order on every run.
    uint64_t serial_;
    Rigidbody* body_ = nullptr;
    Rigidbody* memberOf_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    bool shapeBuilt_ = false;
    ShapeKey builtKey_;
    Vector3 builtScale_{0.0f};
    std::unique_ptr<btCollisionObject> standalone_;
    bool standaloneInWorld_ = false;
    bool standaloneTrigger_ = false;
    PoseFollower follower_;
};
