#pragma once
// The trigger pairs of consecutive physics steps and the callbacks between
// them. Each step the world adds the pairs that overlap now; Dispatch compares
// them with the last step's, collects every enter, stay and exit first and only
// then calls the components, so callbacks may destroy or deactivate colliders.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Collider;
class GameObject;

class TriggerContacts {
public:
    /// Notes that `a` and `b` overlap in this step; repeats are reported once.
    void Add(Collider* a, Collider* b);
    /// Calls OnTriggerEnter for new pairs, OnTriggerStay for kept ones and OnTriggerExit
    /// for lost ones, in that order, then starts the next step.
    void Dispatch();
    /// Drops every pair of `collider` without an exit call (it left the world).
    void Forget(const Collider* collider);
    /// Pairs that overlapped in the last dispatched step.
    size_t pairCount() const { return previous_.size(); }

    /// Whether a component that hears either collider's touches (enabled or not) hears the other:
    /// a pair nothing hears need not be tested.
    static bool Heard(const Collider& a, const Collider& b);

private:
    enum class Kind { Enter, Stay, Exit };
    /// Ordered by the colliders' creation serials, so callbacks run in the same order on every run.
    struct Pair {
        uint64_t first;
        uint64_t second;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& other) const {
            return first != other.first ? first < other.first : second < other.second;
        }
        bool operator==(const Pair& other) const { return first == other.first && second == other.second; }
    };
    struct Event {
        Kind kind;
        Pair pair;
    };

    static void Deliver(const Event& event);
    /// The objects whose components hear `collider`'s touches: its own and, when it sits below
    /// its body's object, the body's (else null).
    static std::array<GameObject*, 2> HearersOf(const Collider& collider);
    static bool Hears(const Collider& self, const Collider& other);
    /// Calls `kind` on the enabled components that hear `self`, with `other`, while both
    /// colliders are alive and in the world.
    static void DeliverTo(Kind kind, Collider* self, Collider* other);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Event> events_;
};
