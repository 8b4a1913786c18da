/*
 * Keeps the scene's colliders and bodies in one Bullet world and advances it. Components join and
 * leave through Register and Unregister, which also set the body each collider moves with. A step
 * drops destroyed components, brings shapes and bodies up to date, simulates and writes the
 * results back. It then walks Bullet's contact manifolds twice, to wake resting bodies and to
 * gather trigger pairs for the callbacks. Bullet objects lead back to their Rigidbody or Collider
 * through a raw user pointer, so a component must leave the world before it is freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/OrderedSolver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerDispatcher.h"

namespace {

// Bullet's pools hold 4,096 contact manifolds and as many pair algorithms by default, 4 MB made and
// written at start; a level's busiest frame needs a few hundred of each, and past the pool Bullet
// takes them from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<TriggerDispatcher>(configuration_.get(), separating_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<OrderedSolver>(&PhysicsWorld::RankOf)),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      previous_(current_) {
    // Sleeping objects keep their boxes: only what moved is refreshed.
    world_->setForceUpdateAllAabbs(false);
    current_ = this;
    // Components enabled before this world existed are taken in here. Bodies go first, so each
    // collider finds its body as it registers.
    if (Scene* scene = Scene::Current()) {
        for (Rigidbody* body : scene->FindObjectsOfType<Rigidbody>())
            Register(body);
        for (Collider* collider : scene->FindObjectsOfType<Collider>())
            Register(collider);
    }
}

PhysicsWorld::~PhysicsWorld() {
    while (!colliders_.empty())
        Unregister(colliders_.back());
    while (!bodies_.empty())
        Unregister(bodies_.back());
    // A world that is no longer the current one leaves current_ alone when it goes.
    if (current_ == this) current_ = previous_;
}

int PhysicsWorld::bulletObjectCount() const {
    return world_->getNumCollisionObjects();
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    DropDestroyed();
    // Colliders come before bodies because placing a shape can change the body it belongs to, and
    // PrepareStep should see the finished set.
    for (Collider* collider : colliders_) {
        collider->SyncShape();
        collider->SyncPlacement();
    }
    for (Rigidbody* body : bodies_)
        body->PrepareStep();
    // With zero substeps Bullet advances once by exactly dt, with no leftover time carried to the
    // next call and no interpolated poses.
    world_->stepSimulation(dt, 0);
    separating_.DropSeparated();
    for (Rigidbody* body : bodies_)
        body->WriteBack();
    WakeBodiesTouchedByMovers();
    CollectTriggerPairs();
    // Callbacks run last, after the loops over bodies and manifolds, so one that adds or removes
    // components does not change a list being walked.
    triggers_.Dispatch();
}

void PhysicsWorld::RestartContacts() {
    struct Member {
        btCollisionObject* object;
        int group;
        int mask;
        uint64_t rank;
    };
    // The objects are copied out first because removal reorders Bullet's own array and destroys
    // the proxy that holds the group and mask. An object without a proxy gets group 1 and a mask
    // with all bits set.
    std::vector<Member> members;
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        members.push_back({object, proxy ? proxy->m_collisionFilterGroup : 1,
                           proxy ? proxy->m_collisionFilterMask : -1, RankOf(object)});
    }
    for (const Member& m : members) {
        if (btRigidBody* body = btRigidBody::upcast(m.object))
            world_->removeRigidBody(body);
        else
            world_->removeCollisionObject(m.object);
    }
    // With the world empty the broadphase starts its trees and pair cache afresh.
    broadphase_->resetPool(dispatcher_.get());
    solver_->reset();
    // Adding in rank order makes the new pair cache independent of the order in which objects
    // first arrived. Objects of equal rank, such as bodies without members, keep their relative
    // order.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.rank < b.rank; });
    for (const Member& m : members) {
        if (btRigidBody* body = btRigidBody::upcast(m.object))
            world_->addRigidBody(body, m.group, m.mask);
        else
            world_->addCollisionObject(m.object, m.group, m.mask);
        // Awake for one step, so that pairs of resting objects find their contacts again.
        m.object->activate(true);
    }
}

uint64_t PhysicsWorld::RankOf(const btCollisionObject* object) {
    // A body ranks by its oldest member: serials 12, 7 and 30 give 7. A body without members, or
    // an object without a collider, keeps the maximum and sorts last.
    uint64_t rank = std::numeric_limits<uint64_t>::max();
    if (const btRigidBody* body = btRigidBody::upcast(object)) {
        for (const Collider* member : static_cast<const Rigidbody*>(body->getUserPointer())->members_)
            rank = std::min(rank, member->serial_);
    } else if (const auto* collider = static_cast<const Collider*>(object->getUserPointer())) {
        rank = collider->serial_;
    }
    return rank;
}

void PhysicsWorld::DropDestroyed() {
    // Backwards: leaving moves the last entry into the freed place.
    for (size_t i = colliders_.size(); i-- > 0;) {
        if (!colliders_[i]->IsAlive()) Unregister(colliders_[i]);
    }
    // Erasing a body shifts only the entries behind it, which this backward loop has already
    // checked.
    for (size_t i = bodies_.size(); i-- > 0;) {
        if (!bodies_[i]->IsAlive()) Unregister(bodies_[i]);
    }
}

void PhysicsWorld::CollectTriggerPairs() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        // When both sides respond to contact it is a solid collision; a trigger pair needs at
        // least one side that does not.
        if (first->hasContactResponse() && second->hasContactResponse()) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet keeps points a little apart too; only a real overlap counts.
            if (point.getDistance() >= 0.0f) continue;
            // Each point is resolved by itself, since the child index can differ from point to
            // point. The same pair may therefore be added several times in one step.
            Collider* a = ColliderOf(first, point.m_index0);
            Collider* b = ColliderOf(second, point.m_index1);
            if (!a || !b) continue;
            // The owner is the body, or the object itself without one. Two colliders of one body,
            // or two bodiless ones on one object, therefore never trigger each other.
            const void* ownerA = a->body_ ? static_cast<const void*>(a->body_) : a->gameObject();
            const void* ownerB = b->body_ ? static_cast<const void*>(b->body_) : b->gameObject();
            if (ownerA != ownerB) triggers_.Add(a, b);
        }
    }
}

namespace {

// Bullet lets only kinematic objects with a contact response wake what they touch; our
// transform-following solids and triggers are neither, so a moving one would pass a resting
// body without stirring it.
void WakeIfPushed(const btCollisionObject* mover, const btCollisionObject* other) {
    if (!mover->isStaticOrKinematicObject() || !mover->isActive()) return;
    // Only a sleeping body is woken: activate also resets the time a body has been at rest, so
    // calling it every step on one still awake would keep it from falling asleep.
    if (other->isStaticOrKinematicObject() || other->getActivationState() != ISLAND_SLEEPING) return;
    const_cast<btCollisionObject*>(other)->activate(true);
}

}  // namespace

void PhysicsWorld::WakeBodiesTouchedByMovers() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        // Either side may be the mover, as the order of the two objects in a manifold carries no
        // meaning here.
        WakeIfPushed(manifold->getBody0(), manifold->getBody1());
        WakeIfPushed(manifold->getBody1(), manifold->getBody0());
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int index) {
    // For a body the index picks the member shape that was hit; an object of its own has just one
    // collider, so the index is ignored.
    if (const btRigidBody* body = btRigidBody::upcast(object)) {
        return static_cast<const Rigidbody*>(body->getUserPointer())->MemberAt(index);
    }
    return static_cast<Collider*>(object->getUserPointer());
}

void PhysicsWorld::Register(Collider* collider) {
    if (collider->world_ == this) return;
    if (collider->world_) collider->world_->Unregister(collider);
    collider->world_ = this;
    collider->worldIndex_ = colliders_.size();
    colliders_.push_back(collider);
    collider->body_ = collider->FindRegisteredBody();
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (collider->world_ != this) return;
    collider->Release();
    triggers_.Forget(collider);
    // The last entry fills the gap, so removal needs no search: taking index 1 out of five moves
    // entry 4 to index 1 and updates its worldIndex_. If the collider is itself last, it is
    // written onto itself and popped.
    Collider* last = colliders_.back();
    colliders_[collider->worldIndex_] = last;
    last->worldIndex_ = collider->worldIndex_;
    colliders_.pop_back();
    collider->world_ = nullptr;
    collider->body_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (body->world_ == this) return;
    if (body->world_) body->world_->Unregister(body);
    body->world_ = this;
    bodies_.push_back(body);
    // Colliders below it now move with it.
    for (Collider* collider : body->gameObject()->GetComponentsInChildren<Collider>()) {
        // The body is searched for, not simply set to the new one, because another body may sit
        // nearer to the collider.
        if (collider->world_ == this) collider->body_ = collider->FindRegisteredBody();
    }
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (body->world_ != this) return;
    body->Release();
    separating_.Forget(body);
    std::erase(bodies_, body);
    // Cleared before the search below, which accepts only bodies in a world; otherwise the
    // colliders would find this one again. They pass to the next body above, or to none.
    body->world_ = nullptr;
    for (Collider* collider : colliders_) {
        if (collider->body_ == body) collider->body_ = collider->FindRegisteredBody();
    }
}

void PhysicsWorld::Insert(btCollisionObject* object, int group, int mask) {
    world_->addCollisionObject(object, group, mask);
}

void PhysicsWorld::InsertBody(btRigidBody* body, int group, int mask) {
    world_->addRigidBody(body, group, mask);
}

void PhysicsWorld::Eject(btCollisionObject* object) {
    // Serves rigid bodies too, as Bullet's dynamics world recognises them here and removes them as
    // bodies.
    world_->removeCollisionObject(object);
}
