#pragma once
// Bullet's collision dispatcher, but a pair of convex shapes with a trigger among them gets
// the overlap-only test of TriggerOverlapAlgorithm; every other pair gets Bullet's own
// algorithm. Pairs that are still coming apart (SeparatingPairs) are neither tested, swept
// against each other, nor solved.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class SeparatingPairs;

class TriggerDispatcher : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* configuration, const SeparatingPairs& separating)
        : btCollisionDispatcher(configuration), separating_(separating) {}

    bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override;
    bool needsResponse(const btCollisionObject* first, const btCollisionObject* second) override;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* first,
                                        const btCollisionObjectWrapper* second, btPersistentManifold* shared,
                                        ebtDispatcherQueryType query) override;

private:
    const SeparatingPairs& separating_;
};
