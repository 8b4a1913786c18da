#pragma once
// The physics of one scene run, on Bullet's discrete dynamics world.
//
// What the game needs: ring parts, pickups, road sections and obstacles are
// trigger colliders that move with their transforms (most of them with a moving
// parent) and must report when they start, keep and stop overlapping; a part
// that is released becomes a solid body that flies under forces and gravity,
// may be held on some axes, and tumbles to rest on boxes and the road.
//
// One Step(dt) is one fixed physics step, called by the frame loop after
// FixedUpdate on all components:
//  1. Colliders and bodies destroyed since the last step leave the world
//     (silently: no exit callbacks).
//  2. Every collider rebuilds its shape if its designer values or its world scale
//     changed, and takes its place: a solid collider under a Rigidbody is a child
//     shape of that body; a trigger, or a collider without a body, is a Bullet
//     object of its own placed at its transform's pose.
//  3. Every body applies the follow-or-simulate rule. A body that is kinematic, or
//     has gravity off, zero velocity and no force added, follows its transform (a
//     kinematic Bullet body, so it moves with its parent and pushes what it
//     touches). From the step where gravity is on or a velocity or force is given
//     (and it is not kinematic) it is simulated: a dynamic Bullet body with its
//     mass, gravity switch, pending force (Δv = F·dt/m over this step) and axis
//     freezes (linear and angular factors). A simulated body owns its world pose:
//     moving its parent does not drag it, setting its own transform teleports it.
//     The Bullet body sits at its solid colliders' centre of mass, so a ring part
//     whose mesh lies a ring radius from its pivot still turns about its middle.
//  4. Bullet steps once by dt.
//  5. Simulated bodies write their world pose back to their transforms, and resting
//     bodies that a moving trigger or transform-following solid touches wake up.
//  6. Trigger contacts: the contact manifolds of the step (Bullet's narrowphase,
//     so rotated shapes are tested exactly, not by their boxes) give every pair of
//     colliders that really overlap with at least one trigger among them. A pair
//     with a trigger is only asked whether it overlaps (TriggerOverlapAlgorithm),
//     never for a full set of contact points, which only solids need, and only
//     while a component on either side hears the other (Component::HearsTrigger)
//     or the touch may wake a body: what nobody hears need not be reported. Pairs
//     are compared with the previous step's: new pairs get OnTriggerEnter, kept
//     pairs OnTriggerStay, lost pairs OnTriggerExit, in that order, each pair once
//     per step. The calls go to the enabled components of both colliders' objects
//     and, when a collider sits below its body's object, of the body's object too,
//     each with the other collider. All events are collected before any call;
//     a collider that is disabled or destroyed meanwhile gets no more calls.
//
// A collider that is disabled, deactivated or destroyed leaves the world at once
// and forgets its pairs without exit calls; enabling it again enters anew.
// Colliders of one body (or, without a body, of one object) never pair up, nor do two
// triggers without a body under one parent (they ride along together). A
// collider finds its body when it or the body is enabled, and again whenever it (or
// an ancestor) is moved under another parent.
// Transform-following objects that stop moving sleep in Bullet, so a road full of
// still triggers costs Bullet nothing per step; a moving trigger still meets them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/SeparatingPairs.h"
#include "platform/physics/TriggerContacts.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class OrderedSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    /// Creates the world, makes it current and takes in the enabled colliders and bodies
    /// of the current scene.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world that colliders and bodies join when they are enabled: the most recently
    /// created one that still exists.
    static PhysicsWorld* Current() { return current_; }

    /// One physics step of `dt` seconds, with its trigger callbacks.
    void Step(float dt);

    /// Metres per second squared; default (0, -9.81, 0). Bodies take a change at the next step.
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity) { gravity_ = gravity; }

    /// The bodies pass through one another until each pair's boxes have come apart once; from
    /// then on that pair collides as usual. For bodies set going inside one another.
    void PassThroughUntilApart(std::span<Rigidbody* const> bodies) { separating_.Add(bodies); }

    /// Starts the world's contact history over: every object leaves and comes back in the order
    /// its colliders were made, with fresh pairs, boxes and solver. What the world does next then
    /// depends on where things are and how they move now, not on the steps that brought them
    /// there (the order of Bullet's pairs, and so of its solver, keeps that history otherwise).
    void RestartContacts();

    /// Bullet collision objects in the world now (bodies and colliders of their own).
    int bulletObjectCount() const;
    /// Trigger pairs that overlapped after the last step.
    size_t triggerPairCount() const { return triggers_.pairCount(); }

    /// The collider behind a Bullet object, or behind child `index` of a body's shape.
    static Collider* ColliderOf(const btCollisionObject* object, int index);

private:
    friend class Collider;
    friend class Rigidbody;

    /// Broadphase groups: followers and static solids only meet bodies and triggers.
    enum Group : int {
        SimulatedGroup = 1,
        FixedGroup = 2,
        TriggerGroup = 4,
        AllGroups = SimulatedGroup | FixedGroup | TriggerGroup,
    };

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    /// Sliding friction of every surface (Bullet multiplies the two sides' values).
    static constexpr float Friction = 0.6f;

    void Insert(btCollisionObject* object, int group, int mask);
    void InsertBody(btRigidBody* body, int group, int mask);
    void Eject(btCollisionObject* object);

    void DropDestroyed();
    /// An object's place in the fixed order: the creation serial of the first-made collider it carries.
    static uint64_t RankOf(const btCollisionObject* object);
    void CollectTriggerPairs();
    /// Wakes resting bodies that a moving trigger or transform-following solid touches.
    void WakeBodiesTouchedByMovers();

    // Before the dispatcher, which asks it.
    SeparatingPairs separating_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<OrderedSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    TriggerContacts triggers_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    PhysicsWorld* previous_ = nullptr;
    static inline PhysicsWorld* current_ = nullptr;
};
