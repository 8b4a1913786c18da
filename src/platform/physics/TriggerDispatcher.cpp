/*
 * Decides for Bullet which pairs are tested and by which algorithm. Pairs still in the
 * SeparatingPairs set are refused before Bullet's own rules are asked, both for collision and for
 * response. For contact queries that TriggerOverlapAlgorithm serves, it builds that algorithm
 * itself, and it leaves the rest to the base class.
 */
#include "platform/physics/TriggerDispatcher.h"

#include <new>

#include "platform/physics/SeparatingPairs.h"
#include "platform/physics/TriggerOverlapAlgorithm.h"

bool TriggerDispatcher::needsCollision(const btCollisionObject* first, const btCollisionObject* second) {
    return !separating_.Ignores(first, second) && btCollisionDispatcher::needsCollision(first, second);
}

// Continuous-collision sweeps ask this one about the objects in their way.
bool TriggerDispatcher::needsResponse(const btCollisionObject* first, const btCollisionObject* second) {
    return !separating_.Ignores(first, second) && btCollisionDispatcher::needsResponse(first, second);
}

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* first,
                                                       const btCollisionObjectWrapper* second,
                                                       btPersistentManifold* shared,
                                                       ebtDispatcherQueryType query) {
    // Closest-point queries still want real distances.
    if (query != BT_CONTACT_POINT_ALGORITHMS || !TriggerOverlapAlgorithm::Serves(first, second)) {
        return btCollisionDispatcher::findAlgorithm(first, second, shared, query);
    }
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = this;
    info.m_manifold = shared;
    // The algorithm is built in the dispatcher's own storage, because Bullet ends it by calling
    // the destructor and handing the memory back to the dispatcher, not with delete.
    void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory)
        TriggerOverlapAlgorithm(info, first->getCollisionObject(), second->getCollisionObject());
}
