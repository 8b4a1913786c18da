#pragma once
// Bullet's sequential-impulse solver, but each island's bodies and contacts are solved in a fixed
// order (by a rank the world gives every object) instead of the order Bullet's pair cache happens
// to hold them in. That order carries the history of every pair the world has seen, so without
// this the same bodies at the same poses would land differently after a different past.

#include <cstdint>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

class OrderedSolver : public btSequentialImpulseConstraintSolver {
public:
    using RankOf = uint64_t (*)(const btCollisionObject*);
    explicit OrderedSolver(RankOf rank) : rank_(rank) {}

    btScalar solveGroup(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                        int manifoldCount, btTypedConstraint** constraints, int constraintCount,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

private:
    RankOf rank_;
};
