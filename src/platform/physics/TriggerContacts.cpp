/*
 * Turns the overlaps of each step into enter, stay and exit callbacks. Add fills the current list,
 * and Dispatch sorts it, merges it with the previous list into events, makes it the new previous
 * list and then delivers the events. Each event goes both ways, to the components on either side
 * of the pair. Heard answers beforehand whether such a delivery could interest a component.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void TriggerContacts::Add(Collider* a, Collider* b) {
    // The lower serial goes first, so a pair reported as (a, b) and as (b, a) compares equal and
    // the duplicate is removed in Dispatch.
    if (b->serial_ < a->serial_) std::swap(a, b);
    current_.push_back({a->serial_, b->serial_, a, b});
}

void TriggerContacts::Dispatch() {
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

    events_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // Both lists are sorted, so one pass is enough. With previous {1-2, 1-3} and current {1-3,
        // 2-4} it yields exit 1-2, stay 1-3 and enter 2-4.
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            events_.push_back({Kind::Exit, previous_[i++]});
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            events_.push_back({Kind::Enter, current_[j++]});
        } else {
            events_.push_back({Kind::Stay, current_[j++]});
            ++i;
        }
    }
    // The merge left each kind in pair order, so sorting by kind then pair keeps that order
    // (std::sort works in place; a stable sort would allocate every step).
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        return x.kind != y.kind ? x.kind < y.kind : x.pair < y.pair;
    });
    // The lists move on before the callbacks run, and delivery reads only events_, so a callback
    // that leads to Forget cannot disturb the loop below.
    previous_.swap(current_);
    current_.clear();

    for (const Event& event : events_)
        Deliver(event);
}

void TriggerContacts::Forget(const Collider* collider) {
    std::erase_if(previous_, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

void TriggerContacts::Deliver(const Event& event) {
    DeliverTo(event.kind, event.pair.a, event.pair.b);
    DeliverTo(event.kind, event.pair.b, event.pair.a);
}

std::array<GameObject*, 2> TriggerContacts::HearersOf(const Collider& collider) {
    std::array<GameObject*, 2> hearers{collider.gameObject(), nullptr};
    // A body on the collider's own object is not listed again, or its components would be called
    // twice.
    if (Rigidbody* body = collider.attachedRigidbody(); body && body->gameObject() != hearers[0]) {
        hearers[1] = body->gameObject();
    }
    return hearers;
}

bool TriggerContacts::Heard(const Collider& a, const Collider& b) {
    return Hears(a, b) || Hears(b, a);
}

bool TriggerContacts::Hears(const Collider& self, const Collider& other) {
    for (const GameObject* object : HearersOf(self)) {
        if (!object) continue;
        for (const auto& component : object->components()) {
            if (component->IsAlive() && component->HearsTrigger(other)) return true;
        }
    }
    return false;
}

void TriggerContacts::DeliverTo(Kind kind, Collider* self, Collider* other) {
    for (GameObject* object : HearersOf(*self)) {
        if (!object) continue;
        // By index: a callback may add components to the object.
        for (size_t c = 0; c < object->components().size(); ++c) {
            // Checked again before every component, because the callback just made may have
            // destroyed either collider or taken it out of the world.
            if (!self->world_ || !other->world_ || !self->IsAlive() || !other->IsAlive()) return;
            Component* component = object->components()[c].get();
            if (!component->IsAlive() || !component->isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::Enter:
                    component->OnTriggerEnter(other);
                    break;
                case Kind::Stay:
                    component->OnTriggerStay(other);
                    break;
                case Kind::Exit:
                    component->OnTriggerExit(other);
                    break;
            }
        }
    }
}
