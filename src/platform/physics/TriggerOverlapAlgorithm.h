#pragma once
// The narrowphase of a pair of convex shapes where at least one is a trigger. A trigger
// only needs to know whether it is touched, so instead of Bullet's contact manifold (GJK,
// then EPA for the penetration depth, then up to four points kept from step to step) this
// asks GJK for the distance between the shapes' cores and compares it with their margins.
// The pair's manifold then holds one point while the shapes overlap and none otherwise,
// and the trigger bookkeeping reads it like any other manifold.
//
// Two pairs are not tested at all, since no answer could change anything (a ring's parts each
// overlap their neighbours, the runner, its car and sensor and the road under them, every one
// a test of a full hull every step):
//  - two triggers that share a parent, which ride along together like the parts of a ring;
//  - a pair that no component on either side hears (TriggerContacts::Heard), unless the touch
//    may be the one that wakes a resting body (see PhysicsWorld.h, step 5).
// The pair and its empty manifold stay, so the other pairs keep their order and the physics
// its results.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btPersistentManifold;

class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObject* first,
                            const btCollisionObject* second);
    ~TriggerOverlapAlgorithm() override;
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* first, btCollisionObject* second,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Whether a pair of these two objects' shapes is one this algorithm serves.
    static bool Serves(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second);

private:
    /// Whether both objects are triggers of their own under one parent.
    static bool Siblings(const btCollisionObject* first, const btCollisionObject* second);
    /// Whether a component on either side hears the other.
    static bool Heard(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second);
    /// Whether one is an awake mover that could wake the other, a body, by touching it in this step
    /// (the other may fall asleep by the step's end, so its sleep is not asked).
    static bool MayWake(const btCollisionObject* mover, const btCollisionObject* other);

    btPersistentManifold* manifold_;
    bool ownsManifold_;
    /// The last separating direction, where GJK starts its next search.
    btVector3 guess_{0.0f, 1.0f, 0.0f};
};
