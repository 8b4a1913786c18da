/*
 * Keeps a set of body pairs that are exempt from colliding until their broadphase boxes part.
 * Pairs enter through Add, are looked up by Ignores while Bullet decides what to test, and leave
 * through DropSeparated or Forget. Both insertion and lookup go through Ordered, so the order in
 * which two bodies are named makes no difference.
 */
#include "platform/physics/SeparatingPairs.h"

#include <btBulletDynamicsCommon.h>

#include <functional>

#include "platform/physics/Rigidbody.h"

namespace {

bool Overlap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

}  // namespace

const btBroadphaseProxy* SeparatingPairs::BoxOf(const Rigidbody* body) {
    const btRigidBody* bullet = body->bulletBody();
    return bullet ? bullet->getBroadphaseHandle() : nullptr;
}

SeparatingPairs::Pair SeparatingPairs::Ordered(const Rigidbody* a, const Rigidbody* b) {
    // std::less gives a total order even over unrelated pointers, which a plain < does not
    // promise.
    return std::less<const Rigidbody*>()(a, b) ? Pair(a, b) : Pair(b, a);
}

void SeparatingPairs::Add(std::span<Rigidbody* const> bodies) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            // Null and repeated entries are skipped, so no body is paired with itself.
            if (bodies[i] && bodies[j] && bodies[i] != bodies[j])
                pairs_.insert(Ordered(bodies[i], bodies[j]));
        }
    }
}

bool SeparatingPairs::Ignores(const btCollisionObject* first, const btCollisionObject* second) const {
    if (pairs_.empty()) return false;
    const btRigidBody* a = btRigidBody::upcast(first);
    const btRigidBody* b = btRigidBody::upcast(second);
    // The user pointer is read as a Rigidbody only after both upcasts succeed; other collision
    // objects may carry another type there.
    if (!a || !b) return false;
    return pairs_.contains(Ordered(static_cast<const Rigidbody*>(a->getUserPointer()),
                                   static_cast<const Rigidbody*>(b->getUserPointer())));
}

void SeparatingPairs::DropSeparated() {
    std::erase_if(pairs_, [](const Pair& pair) {
        const btBroadphaseProxy* a = BoxOf(pair.first);
        const btBroadphaseProxy* b = BoxOf(pair.second);
        // A body not in the world yet keeps its pairs: it is about to start inside the others.
        return a && b && !Overlap(*a, *b);
    });
}

void SeparatingPairs::Forget(const Rigidbody* body) {
    std::erase_if(pairs_, [body](const Pair& pair) { return pair.first == body || pair.second == body; });
}
