#pragma once
// A physics body. It follows its transform while it is kinematic, or while it
// has gravity off, no velocity and no force; from the first step with gravity
// on or a velocity or force given it is simulated and moves its transform (the
// rule is spelt out in PhysicsWorld.h). Its solid colliders, on its own object
// and on children without a body of their own, make up its shape. The Bullet
// body sits at their centre of mass (uniform density), which may lie away from
// the object's origin; forces act there.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PoseFollower.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btTransform;
class Collider;
class PhysicsWorld;

/// Axes a body may not move along or turn about, as bit flags (the designer field is an int).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms; default 1. Values below 1e-4 count as 1e-4.
    float mass = 1.0f;
    /// Gravity pulls the body; switching it on makes a following body simulated. Default true.
    bool useGravity = true;
    /// Always follows its transform and ignores forces and gravity. Default false.
    bool isKinematic = false;
    /// Frozen world axes of a simulated body. Default none.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// Metres per second. Setting a non-zero velocity makes a following body simulated.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// A force in newtons acting over the next physics step: that step changes the velocity
    /// by force × dt / mass. Makes a following body simulated; ignored while kinematic.
    void AddForce(const Vector3& force);

    /// True once the body moves under physics (see the follow-or-simulate rule).
    bool isSimulated() const { return simulated_ && !isKinematic; }
    /// Simulated bodies at rest stop moving until something touches them.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class SeparatingPairs;

    /// Brings the Bullet body in line with the fields and the transform before a step.
    void PrepareStep();
    /// Copies a simulated body's world pose to its transform after a step.
    void WriteBack();
    void AddMember(Collider* collider);
    void RemoveMember(Collider* collider);
    /// The solid collider behind child `index` of the body's shape.
    Collider* MemberAt(int index) const;
    /// Takes the body out of the physics world entirely.
    void Release();

    void Rebuild(bool simulated);
    void StopSimulating();
    void CreateBody(btCollisionShape* shape);
    void MakeDynamic();
    void MakeKinematic();
    void SetUpSweeps();
    btCollisionShape* BuildShape();
    /// Where the Bullet body belongs for the transform's current pose.
    btTransform PoseFromTransform() const;
    /// A member's place in the compound, whose origin is the centre of mass.
    btTransform ChildPose(const Collider* member) const;
    void ApplyMotionSettings();
    void FollowTransform();
    void SimulateFromTransform();
    void UpdateMemberPoses();
    void Eject();
    btRigidBody* dynamicBody() const;
    /// The Bullet body while it is in the world, simulated or not.
    const btRigidBody* bulletBody() const { return inWorld_ ? body_.get() : nullptr; }

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> members_;
    bool membersChanged_ = true;
    bool inWorld_ = false;
    bool builtSimulated_ = false;
    bool usesCompound_ = false;
    /// From the object's origin to the centre of mass, in the object's rotated frame (metres).
    Vector3 centerOffset_{0.0f};
    bool simulated_ = false;
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    Vector3 pendingForce_{0.0f};
    // The motion settings last given to Bullet.
    float appliedMass_ = -1.0f;
    bool appliedGravity_ = false;
    RigidbodyConstraints appliedConstraints_ = RigidbodyConstraints::None;
    Vector3 appliedGravityVector_{0.0f};
    // The transform's local pose as the last write-back left it; anything else is a teleport.
    Vector3 writtenPosition_{0.0f};
    Quaternion writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PoseFollower follower_;
};
