/*
 * Answers whether two convex shapes, at least one of them a trigger, overlap, and leaves the
 * answer in a contact manifold. Each run empties the manifold, skips pairs whose answer would go
 * unused, and otherwise measures the distance between the shapes' cores with GJK. A distance below
 * the summed margins, or a failed search, adds a single contact point. Only the starting direction
 * for GJK carries over from one run to the next.
 */
#include "platform/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerContacts.h"

namespace {

// The parent of a trigger that stands alone in the world (not part of a body), else null.
const Transform* TriggerParent(const btCollisionObject* object) {
    // The type is checked because the user pointer is read as a Collider below, which holds only
    // for a plain collision object.
    if (object->hasContactResponse() || object->getInternalType() != btCollisionObject::CO_COLLISION_OBJECT) {
        return nullptr;
    }
    return static_cast<const Collider*>(object->getUserPointer())->transform()->parent();
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObject* first,
                                                 const btCollisionObject* second)
    : btCollisionAlgorithm(info), manifold_(info.m_manifold), ownsManifold_(false) {
    // A manifold handed in stays its giver's. One created here is released by the destructor and
    // listed by getAllContactManifolds.
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(first, second);
        ownsManifold_ = true;
    }
}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (ownsManifold_) m_dispatcher->releaseManifold(manifold_);
}

bool TriggerOverlapAlgorithm::Serves(const btCollisionObjectWrapper* first,
                                     const btCollisionObjectWrapper* second) {
    const bool trigger = !first->getCollisionObject()->hasContactResponse() ||
                         !second->getCollisionObject()->hasContactResponse();
    // Both shapes must be convex, since processCollision casts them to btConvexShape without a
    // further check.
    return trigger && first->getCollisionShape()->isConvex() && second->getCollisionShape()->isConvex();
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* first,
                                               const btCollisionObjectWrapper* second,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    // Only this step's answer counts: nothing is kept from the last one.
    manifold_->clearManifold();
    // addContactPoint writes into the manifold set here, so this must come before any point is
    // added.
    result->setPersistentManifold(manifold_);
    const btCollisionObject* objectA = first->getCollisionObject();
    const btCollisionObject* objectB = second->getCollisionObject();
    if (Siblings(objectA, objectB)) return;
    if (!Heard(first, second) && !MayWake(objectA, objectB) && !MayWake(objectB, objectA)) return;
    const auto* shapeA = static_cast<const btConvexShape*>(first->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(second->getCollisionShape());
    const btScalar margins = shapeA->getMargin() + shapeB->getMargin();

    btGjkEpaSolver2::sResults gjk;
    if (btGjkEpaSolver2::Distance(shapeA, first->getWorldTransform(), shapeB, second->getWorldTransform(),
                                  guess_, gjk)) {
        // At a distance near zero the normal is not a usable direction, so the older guess is
        // kept.
        if (gjk.distance > SIMD_EPSILON) guess_ = gjk.normal;
        // With margins of 0.04 each the limit is 0.08: cores 0.09 apart give no contact, while
        // cores 0.05 apart give one at distance -0.03. A Bullet sphere's core is its centre and
        // its margin the whole radius, so the same test fits it.
        if (gjk.distance >= margins) return;
        // Apart by less than their margins: the shells around the cores overlap.
        const btVector3 apart = gjk.witnesses[0] - gjk.witnesses[1];
        // The normal points from the second shape to the first, as Bullet expects. Cores that
        // almost meet leave nothing to normalise, so straight up is used.
        const btVector3 normal =
            apart.length2() > SIMD_EPSILON * SIMD_EPSILON ? apart.normalized() : btVector3(0.0f, 1.0f, 0.0f);
        result->addContactPoint(normal, gjk.witnesses[1] + normal * shapeB->getMargin(),
                                gjk.distance - margins);
        return;
    }
    // The cores overlap (or touch, where GJK gives up): deeper than the margins, by an amount a
    // trigger has no use for.
    result->addContactPoint(btVector3(0.0f, 1.0f, 0.0f), second->getWorldTransform().getOrigin(),
                            -margins - SIMD_EPSILON);
}

bool TriggerOverlapAlgorithm::Heard(const btCollisionObjectWrapper* first,
                                    const btCollisionObjectWrapper* second) {
    const Collider* a = PhysicsWorld::ColliderOf(first->getCollisionObject(), first->m_index);
    const Collider* b = PhysicsWorld::ColliderOf(second->getCollisionObject(), second->m_index);
    return a && b && TriggerContacts::Heard(*a, *b);
}

bool TriggerOverlapAlgorithm::MayWake(const btCollisionObject* mover, const btCollisionObject* other) {
    // The mover must itself be static or kinematic and the other one neither, so the caller asks
    // both ways round.
    return mover->isStaticOrKinematicObject() && mover->isActive() && !other->isStaticOrKinematicObject();
}

bool TriggerOverlapAlgorithm::Siblings(const btCollisionObject* first, const btCollisionObject* second) {
    const Transform* parent = TriggerParent(first);
    // A null parent never matches, so two triggers without a parent are not siblings.
    return parent && parent == TriggerParent(second);
}

btScalar TriggerOverlapAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                        const btDispatcherInfo&, btManifoldResult*) {
    // The result is a fraction of the step, and 1 means the whole motion is free: this algorithm
    // never shortens a sweep.
    return 1.0f;
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownsManifold_) manifolds.push_back(manifold_);
}
