#include "platform/physics/OrderedSolver.h"

#include <algorithm>
#include <tuple>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

btScalar OrderedSolver::solveGroup(btCollisionObject** bodies, int bodyCount,
                                   btPersistentManifold** manifolds, int manifoldCount,
                                   btTypedConstraint** constraints, int constraintCount,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    const auto byRank = [this](const btCollisionObject* a, const btCollisionObject* b) {
        return rank_(a) < rank_(b);
    };
    std::sort(bodies, bodies + bodyCount, byRank);
    // A compound body meets another in one manifold per pair of child shapes, and a pair can
    // hold a manifold for each order of its two objects: the order of the objects and the first
    // contact (its children and where it lies) tell those apart.
    const auto pairRank = [this](const btPersistentManifold* m) {
        const bool touching = m->getNumContacts() > 0;
        const btManifoldPoint none;
        const btManifoldPoint& first = touching ? m->getContactPoint(0) : none;
        const uint64_t rank0 = rank_(m->getBody0());
        const uint64_t rank1 = rank_(m->getBody1());
        const btVector3& at = first.m_positionWorldOnB;
        return std::make_tuple(std::min(rank0, rank1), std::max(rank0, rank1), rank0 > rank1, touching,
                               first.m_index0, first.m_index1, at.z(), at.y(), at.x());
    };
    std::stable_sort(manifolds, manifolds + manifoldCount,
                     [&](const btPersistentManifold* a, const btPersistentManifold* b) {
                         return pairRank(a) < pairRank(b);
                     });
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, bodyCount, manifolds, manifoldCount,
                                                           constraints, constraintCount, info, debugDrawer,
                                                           dispatcher);
}
