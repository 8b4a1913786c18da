#pragma once
// Bullet's collision dispatcher, but a pair of convex shapes with a trigger among them gets
// the overlap-only test of TriggerOverlapAlgorithm; every other pair gets Bullet's own
// algorithm.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class TriggerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* first,
                                        const btCollisionObjectWrapper* second, btPersistentManifold* shared,
                                        ebtDispatcherQueryType query) override;
};
