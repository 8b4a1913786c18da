/*
 * Drives one Bullet body from a component's fields and transform, and carries the simulated pose
 * back. PrepareStep runs before Bullet's step: it chooses between following and simulating, and
 * rebuilds the body when its colliders or that choice changed. WriteBack runs after the step.
 * Mass, gravity and constraints are compared with the values last applied, so Bullet is told only
 * of changes. PoseFromTransform and WriteBack convert between the transform's origin and the
 * centre of mass through centerOffset_.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

REGISTER_COMPONENT(Rigidbody, Field("mass", &Rigidbody::mass), Field("useGravity", &Rigidbody::useGravity),
                   Field("isKinematic", &Rigidbody::isKinematic),
                   Field("constraints", &Rigidbody::constraints));

namespace {

// Bullet takes a mass of zero to mean a static object, so a simulated body needs a floor above it.
constexpr float MinMass = 1e-4f;
constexpr float AngularDamping = 0.05f;
/// Below these speeds (m/s, rad/s) for Bullet's deactivation time a body falls asleep.
constexpr float SleepLinearSpeed = 0.1f;
constexpr float SleepAngularSpeed = 0.1f;
/// A child collider that moved less than this (metres, quaternion units) keeps its place.
constexpr float MemberPoseTolerance = 1e-5f;

btVector3 FreeAxes(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    // Bullet multiplies forces and impulses by these factors; with only the Y flag set the result
    // is (1, 0, 1).
    return {HasConstraint(set, x) ? 0.0f : 1.0f, HasConstraint(set, y) ? 0.0f : 1.0f,
            HasConstraint(set, z) ? 0.0f : 1.0f};
}

bool SamePose(const btTransform& a, const btTransform& b) {
    // A quaternion and its negative are the same turn, hence the absolute value. A dot product of
    // 1 - 1e-5 is a turn of about half a degree.
    return (a.getOrigin() - b.getOrigin()).length() < MemberPoseTolerance &&
           std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - MemberPoseTolerance;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

btRigidBody* Rigidbody::dynamicBody() const {
    return inWorld_ && builtSimulated_ ? body_.get() : nullptr;
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* body = dynamicBody()) return BulletMath::ToVector3(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // For a following body this cached value is what makes PrepareStep start simulating, and
    // MakeDynamic then hands it to Bullet.
    velocity_ = velocity;
    if (btRigidBody* body = dynamicBody()) {
        body->setLinearVelocity(BulletMath::ToBt(velocity));
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* body = dynamicBody()) return BulletMath::ToVector3(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (btRigidBody* body = dynamicBody()) {
        body->setAngularVelocity(BulletMath::ToBt(angularVelocity));
        body->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force) {
    pendingForce_ += force;
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = dynamicBody();
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = dynamicBody()) {
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = dynamicBody()) body->activate(true);
}

void Rigidbody::PrepareStep() {
    if (isKinematic) {
        pendingForce_ = Vec3::Zero;
    } else if (useGravity || velocity_ != Vec3::Zero || angularVelocity_ != Vec3::Zero ||
               pendingForce_ != Vec3::Zero) {
        // Nothing here clears this flag again: once simulated, a body stays so when gravity is
        // switched off, and isKinematic only suspends it.
        simulated_ = true;
    }
    const bool simulate = isSimulated();
    if (builtSimulated_ && !simulate) StopSimulating();
    if (!simulate && members_.empty()) {
        // Nothing to collide with and nothing to simulate: it only groups its trigger colliders.
        Eject();
        return;
    }
    if (!inWorld_ || membersChanged_ || builtSimulated_ != simulate) Rebuild(simulate);
    if (simulate) {
        // Settings go first: applyCentralForce scales a force by the linear factor set at the time
        // of the call, so frozen axes must be known before the pending force is handed over.
        ApplyMotionSettings();
        SimulateFromTransform();
    } else {
        FollowTransform();
    }
    UpdateMemberPoses();
}

void Rigidbody::StopSimulating() {
    Eject();
    // With this false, Rebuild does not copy Bullet's velocity back, so the zeros below hold.
    builtSimulated_ = false;
    velocity_ = Vec3::Zero;
    angularVelocity_ = Vec3::Zero;
}

void Rigidbody::Rebuild(bool simulate) {
    if (builtSimulated_ && body_) {
        // A simulated body whose colliders changed keeps moving as it did.
        velocity_ = BulletMath::ToVector3(body_->getLinearVelocity());
        angularVelocity_ = BulletMath::ToVector3(body_->getAngularVelocity());
    }
    // The body leaves the world before its shape changes, as Bullet's cached pairs refer to the
    // old one.
    Eject();
    btCollisionShape* shape = BuildShape();
    if (body_) {
        body_->setCollisionShape(shape);
    } else {
        CreateBody(shape);
    }
    membersChanged_ = false;
    const btTransform pose = PoseFromTransform();
    body_->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between the two transforms;
    // setting both keeps this placement from counting as motion.
    body_->setInterpolationWorldTransform(pose);
    builtSimulated_ = simulate;
    if (simulate) {
        MakeDynamic();
    } else {
        MakeKinematic();
    }
    inWorld_ = true;
}

void Rigidbody::CreateBody(btCollisionShape* shape) {
    // Zero mass is a placeholder: ApplyMotionSettings sets the real one when the body turns
    // dynamic. No motion state is given; WriteBack reads the pose directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
    info.m_friction = PhysicsWorld::Friction;
    info.m_angularDamping = AngularDamping;
    info.m_linearSleepingThreshold = SleepLinearSpeed;
    info.m_angularSleepingThreshold = SleepAngularSpeed;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    // Gravity is ours to give per body (useGravity), never the world's.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void Rigidbody::MakeDynamic() {
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // No clamped mass equals -1, so ApplyMotionSettings applies mass, gravity and axis factors in
    // full. This also clears the static flag that zero mass brought, which must happen before
    // InsertBody, where Bullet sorts static bodies apart.
    appliedMass_ = -1.0f;
    ApplyMotionSettings();
    body_->setLinearVelocity(BulletMath::ToBt(velocity_));
    body_->setAngularVelocity(BulletMath::ToBt(angularVelocity_));
    SetUpSweeps();
    body_->forceActivationState(ACTIVE_TAG);
    // Recorded now, or SimulateFromTransform would take the current pose for a teleport.
    writtenPosition_ = transform()->localPosition();
    writtenRotation_ = transform()->localRotation();
    world_->InsertBody(body_.get(), PhysicsWorld::SimulatedGroup,
                       members_.empty() ? 0 : PhysicsWorld::AllGroups);
}

void Rigidbody::MakeKinematic() {
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setCcdMotionThreshold(0.0f);
    follower_.Reset();
    // The mask leaves out FixedGroup, so this body is not paired with other followers.
    world_->InsertBody(body_.get(), PhysicsWorld::FixedGroup,
                       PhysicsWorld::SimulatedGroup | PhysicsWorld::TriggerGroup);
}

void Rigidbody::SetUpSweeps() {
    // A small part moving fast would pass through a thin box between two steps; Bullet sweeps
    // only convex shapes.
    if (usesCompound_) {
        body_->setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 middle;
    btScalar radius = 0.0f;
    body_->getCollisionShape()->getBoundingSphere(middle, radius);
    // A bounding radius of 0.5 m means sweeps start once a step moves the body more than 0.25 m,
    // using a sphere of 0.2 m.
    body_->setCcdMotionThreshold(radius * 0.5f);
    body_->setCcdSweptSphereRadius(radius * 0.4f);
}

btCollisionShape* Rigidbody::BuildShape() {
    // A single collider on the body's own object is used as it is: Bullet sweeps only convex
    // shapes for fast motion, and a compound costs a level of pair tests.
    usesCompound_ = !(members_.size() == 1 && members_[0]->gameObject() == gameObject());
    if (!usesCompound_) {
        centerOffset_ = BulletMath::ToVector3(members_[0]->PoseInBody().getOrigin());
        return members_[0]->shape_.get();
    }
    // The centre of mass weighs each collider by the volume of its box.
    btVector3 weighted(0.0f, 0.0f, 0.0f);
    btScalar total = 0.0f;
    for (Collider* member : members_) {
        btVector3 low;
        btVector3 high;
        member->shape_->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        const btScalar volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
        // Box volumes of 1 at x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3.
        weighted += member->PoseInBody().getOrigin() * volume;
        total += volume;
    }
    centerOffset_ = total > 0.0f ? BulletMath::ToVector3(weighted / total) : Vec3::Zero;
    if (!compound_) compound_ = std::make_unique<btCompoundShape>(false);
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // Children go in by members_ order, since MemberAt and UpdateMemberPoses use one index for
    // both.
    for (Collider* member : members_)
        compound_->addChildShape(ChildPose(member), member->shape_.get());
    // Adding children only grows the stored box, so it is worked out afresh to lose the extent of
    // removed ones.
    compound_->recalculateLocalAabb();
    return compound_.get();
}

btTransform Rigidbody::ChildPose(const Collider* member) const {
    btTransform pose = member->PoseInBody();
    // A member at x = 3 with the centre of mass at x = 1 sits at x = 2 in the compound.
    pose.setOrigin(pose.getOrigin() - BulletMath::ToBt(centerOffset_));
    return pose;
}

btTransform Rigidbody::PoseFromTransform() const {
    const Transform* t = transform();
    const Quaternion rotation = t->rotation();
    return BulletMath::ToBt(t->position() + rotation * centerOffset_, rotation);
}

void Rigidbody::ApplyMotionSettings() {
    float m = mass;
    if (m < MinMass) {
        LogOnce("rigidbody mass too small", "rigidbody on \"{}\": mass {} is below {}; using {}",
                gameObject()->name, mass, MinMass, MinMass);
        m = MinMass;
    }
    const Vector3 gravity = useGravity ? world_->gravity() : Vec3::Zero;
    const bool massChanged = m != appliedMass_;
    if (massChanged) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        body_->getCollisionShape()->calculateLocalInertia(m, inertia);
        body_->setMassProps(m, inertia);
        body_->updateInertiaTensor();
        appliedMass_ = m;
    }
    if (massChanged || gravity != appliedGravityVector_) {
        // Bullet turns the acceleration into a force with the current mass.
        body_->setGravity(BulletMath::ToBt(gravity));
        // A sleeping body would otherwise hang still after gravity is switched on.
        if (gravity != appliedGravityVector_) body_->activate(true);
        appliedGravityVector_ = gravity;
    }
    // After MakeDynamic, massChanged is true even if the mass is the same, so the factors are sent
    // then too.
    if (massChanged || constraints != appliedConstraints_) {
        using C = RigidbodyConstraints;
        body_->setLinearFactor(
            FreeAxes(constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
        body_->setAngularFactor(
            FreeAxes(constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
        appliedConstraints_ = constraints;
    }
}

void Rigidbody::SimulateFromTransform() {
    Transform* t = transform();
    // Local poses are compared, so a parent's movement does not count as a teleport.
    if (t->localPosition() != writtenPosition_ || t->localRotation() != writtenRotation_) {
        // The game moved the body's own transform: the body jumps there and keeps its velocity.
        const btTransform pose = PoseFromTransform();
        body_->setWorldTransform(pose);
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
        writtenPosition_ = t->localPosition();
        writtenRotation_ = t->localRotation();
    }
    if (pendingForce_ != Vec3::Zero) {
        // Bullet clears forces after the step, so the force acts once: 10 N on 2 kg over 0.02 s
        // adds 0.1 m/s.
        body_->applyCentralForce(BulletMath::ToBt(pendingForce_));
        body_->activate(true);
        pendingForce_ = Vec3::Zero;
    }
}

void Rigidbody::FollowTransform() {
    follower_.Follow(*body_, transform()->position(), transform()->rotation());
}

void Rigidbody::UpdateMemberPoses() {
    if (!usesCompound_) return;
    bool moved = false;
    for (size_t i = 0; i < members_.size(); ++i) {
        if (members_[i]->gameObject() == gameObject()) continue;
        const btTransform pose = ChildPose(members_[i]);
        if (SamePose(pose, compound_->getChildTransform(static_cast<int>(i)))) continue;
        compound_->updateChildTransform(static_cast<int>(i), pose, false);
        moved = true;
    }
    if (moved) {
        compound_->recalculateLocalAabb();
        body_->activate(true);
    }
}

void Rigidbody::WriteBack() {
    btRigidBody* body = dynamicBody();
    // A sleeping body stays put, but its parent may have carried the transform away.
    if (!body || (!body->isActive() && !transform()->parent())) return;
    const btTransform& pose = body->getWorldTransform();
    const Quaternion rotation = BulletMath::ToQuaternion(pose.getRotation());
    Transform* t = transform();
    // Undoes PoseFromTransform with the new rotation: unrotated, a centre at y = 3 with an offset
    // of 2 puts the transform at y = 1.
    t->SetPosition(BulletMath::ToVector3(pose.getOrigin()) - rotation * centerOffset_);
    t->SetRotation(rotation);
    // Read back after both writes, so the next SimulateFromTransform sees a difference only if
    // something else moved the transform.
    writtenPosition_ = t->localPosition();
    writtenRotation_ = t->localRotation();
}

void Rigidbody::AddMember(Collider* collider) {
    members_.push_back(collider);
    membersChanged_ = true;
}

void Rigidbody::RemoveMember(Collider* collider) {
    std::erase(members_, collider);
    membersChanged_ = true;
    // The collider's shape may go right after this: the body must not hold it any more.
    Eject();
    if (compound_) {
        while (compound_->getNumChildShapes() > 0)
            compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    } else {
        // A body that used its lone collider's shape directly may have no compound yet; an empty
        // one gives it something to hold until Rebuild.
        compound_ = std::make_unique<btCompoundShape>(false);
    }
    if (body_) body_->setCollisionShape(compound_.get());
}

Collider* Rigidbody::MemberAt(int index) const {
    // A lone shape has no children, so whatever index Bullet reports stands for the only member.
    if (!usesCompound_) index = 0;
    if (index < 0 || index >= static_cast<int>(members_.size())) return nullptr;
    return members_[index];
}

void Rigidbody::Eject() {
    if (!inWorld_) return;
    // The Bullet body itself is kept, so Rebuild can still read its velocity.
    world_->Eject(body_.get());
    inWorld_ = false;
}

void Rigidbody::Release() {
    Eject();
    for (Collider* member : members_)
        member->memberOf_ = nullptr;
    members_.clear();
    // The body goes before the compound it may point to.
    body_.reset();
    compound_.reset();
    membersChanged_ = true;
    builtSimulated_ = false;
    usesCompound_ = false;
    follower_.Reset();
}
