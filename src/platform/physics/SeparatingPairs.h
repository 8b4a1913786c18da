#pragma once
// Pairs of bodies that pass through one another until their boxes have come apart once. Bodies
// set going inside one another (a column of parts kicked at once) would otherwise spend many
// steps on deep penetrations, the costliest contacts there are, only to push themselves apart.
// A pair leaves the set the first step after which their broadphase boxes no longer overlap;
// from then on it collides as usual.

#include <set>
#include <span>
#include <utility>

class btCollisionObject;
struct btBroadphaseProxy;
class Rigidbody;

class SeparatingPairs {
public:
    /// Every pair among `bodies` passes through until it has come apart.
    void Add(std::span<Rigidbody* const> bodies);
    /// True while the two objects are bodies of a pair that has not come apart yet.
    bool Ignores(const btCollisionObject* first, const btCollisionObject* second) const;
    /// Drops the pairs whose boxes no longer overlap; call after each step.
    void DropSeparated();
    /// Drops every pair with `body`, which leaves the world.
    void Forget(const Rigidbody* body);

private:
    using Pair = std::pair<const Rigidbody*, const Rigidbody*>;
    static Pair Ordered(const Rigidbody* a, const Rigidbody* b);
    /// The broadphase box of the body's Bullet object, or null while it is not in the world.
    static const btBroadphaseProxy* BoxOf(const Rigidbody* body);

    std::set<Pair> pairs_;
};
