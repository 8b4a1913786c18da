/*
 * Keeps a collider's Bullet shape, and the place it occupies in the physics world, in step with
 * its fields and transform. SyncShape rebuilds a stale shape after detaching it from everything,
 * so SyncPlacement has to follow to put it back. The shape then sits either in a body, recorded in
 * memberOf_, or in the collider's own standalone object, not in both.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

uint64_t nextSerial = 1;

/// The world box of a shape at `pose`. Bullet's own box of a hull counts its margin twice,
/// so hulls are measured from their points.
void ShapeBox(const btCollisionShape& shape, const btTransform& pose, btVector3& low, btVector3& high) {
    if (shape.getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) {
        shape.getAabb(pose, low, high);
        return;
    }
    const auto& hull = static_cast<const btConvexHullShape&>(shape);
    low.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    // The box starts inside out, so the first point sets both corners.
    high = -low;
    for (int i = 0; i < hull.getNumPoints(); ++i) {
        const btVector3 point = pose(hull.getUnscaledPoints()[i]);
        low.setMin(point);
        high.setMax(point);
    }
    const btVector3 margin(hull.getMargin(), hull.getMargin(), hull.getMargin());
    low -= margin;
    high += margin;
}

}  // namespace

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::OnTransformParentChanged() {
    // Only the target changes here. memberOf_ still names the old body until SyncPlacement sees
    // the difference and moves the shape.
    if (world_) body_ = FindRegisteredBody();
}

Bounds Collider::bounds() const {
    const Vector3 scale = transform()->lossyScale();
    std::unique_ptr<btCollisionShape> fresh;
    const btCollisionShape* shape = shape_.get();
    // A const query must not replace the shape a body may be using, so a stale or missing one is
    // answered from a temporary. This also lets an unregistered collider report its bounds.
    if (!shapeBuilt_ || CurrentShapeKey() != builtKey_ || scale != builtScale_) {
        fresh = BuildShape(scale);
        shape = fresh.get();
    }
    const Vector3 center = ShapeWorldPosition();
    if (!shape) return {center, Vec3::Zero};
    btVector3 low;
    btVector3 high;
    ShapeBox(*shape, BulletMath::ToBt(center, transform()->rotation()), low, high);
    return {BulletMath::ToVector3((low + high) * 0.5f), BulletMath::ToVector3((high - low) * 0.5f)};
}

void Collider::SyncShape() {
    const Vector3 scale = transform()->lossyScale();
    const ShapeKey key = CurrentShapeKey();
    // shapeBuilt_ is separate from shape_ because a build may rightly give null; testing the
    // pointer would repeat that build on every sync.
    if (shapeBuilt_ && key == builtKey_ && scale == builtScale_) return;
    // Nothing may hold the old shape when it goes.
    LeaveBody();
    RemoveStandalone();
    shape_ = BuildShape(scale);
    shapeBuilt_ = true;
    builtKey_ = key;
    builtScale_ = scale;
}

void Collider::SyncPlacement() {
    // A trigger, a collider without a body and one without a shape all get null here, which takes
    // them out of any body they were in.
    Rigidbody* home = shape_ && body_ && !isTrigger ? body_ : nullptr;
    if (memberOf_ != home) {
        LeaveBody();
        if (home) {
            home->AddMember(this);
            memberOf_ = home;
        }
    }
    if (!shape_ || home) {
        RemoveStandalone();
        return;
    }
    // Flags and collision groups are given at insertion, so switching isTrigger needs a fresh
    // insert.
    if (!standaloneInWorld_ || standaloneTrigger_ != isTrigger) InsertStandalone();
    follower_.Follow(*standalone_, ShapeWorldPosition(), transform()->rotation());
}

void Collider::InsertStandalone() {
    RemoveStandalone();
    if (!standalone_) {
        standalone_ = std::make_unique<btCollisionObject>();
        standalone_->setUserPointer(this);
        standalone_->setFriction(PhysicsWorld::Friction);
    }
    // The object outlives its removal from the world, and its shape may have been replaced
    // meanwhile, so the pointer is set on every insert.
    standalone_->setCollisionShape(shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    standalone_->setCollisionFlags(flags);
    standalone_->setWorldTransform(BulletMath::ToBt(ShapeWorldPosition(), transform()->rotation()));
    follower_.Reset();
    if (isTrigger) {
        world_->Insert(standalone_.get(), PhysicsWorld::TriggerGroup, PhysicsWorld::AllGroups);
    } else {
        world_->Insert(standalone_.get(), PhysicsWorld::FixedGroup,
                       PhysicsWorld::SimulatedGroup | PhysicsWorld::TriggerGroup);
    }
    standaloneInWorld_ = true;
    standaloneTrigger_ = isTrigger;
}

void Collider::RemoveStandalone() {
    if (!standaloneInWorld_) return;
    world_->Eject(standalone_.get());
    standaloneInWorld_ = false;
}

void Collider::LeaveBody() {
    if (!memberOf_) return;
    memberOf_->RemoveMember(this);
    memberOf_ = nullptr;
}

void Collider::Release() {
    // Both holders let go before the shape is freed, and world_ must still be set for the
    // ejection.
    LeaveBody();
    RemoveStandalone();
    standalone_.reset();
    shape_.reset();
    shapeBuilt_ = false;
    follower_.Reset();
}

Vector3 Collider::ShapeWorldPosition() const {
    return transform()->TransformPoint(ShapeCenter());
}

btTransform Collider::PoseInBody() const {
    // During AddMember memberOf_ is not yet set, and body_ is the body being joined. One of the
    // two must be non-null.
    const Rigidbody* body = memberOf_ ? memberOf_ : body_;
    // On the body's own object only the centre offset remains: centre (0, 1, 0) at scale 2 gives
    // (0, 2, 0).
    if (body->gameObject() == gameObject()) {
        return btTransform(btQuaternion::getIdentity(),
                           BulletMath::ToBt(ShapeCenter() * transform()->lossyScale()));
    }
    const Transform* bodyTransform = body->transform();
    const Quaternion toBody = glm::inverse(bodyTransform->rotation());
    // The body's scale is left out because the shape already carries the world scale. With the
    // body at (5, 0, 0) turned 90 degrees about Y, a shape at (7, 0, 0) lands at (0, 0, 2).
    return BulletMath::ToBt(toBody * (ShapeWorldPosition() - bodyTransform->position()),
                            toBody * transform()->rotation());
}

Rigidbody* Collider::FindRegisteredBody() const {
    if (!world_) return nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        // A body that is not in this collider's world is passed over and the search goes on
        // upwards.
        if (body && body->world_ == world_) return body;
    }
    return nullptr;
}
