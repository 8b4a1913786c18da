#pragma once
// One ring part: its place in its half of the ring and whether it has been hit. At the finish a
// launched part books and lights every multiplier cube it touches.

#include "platform/core/Component.h"

class Collider;

class Circle : public Component {
public:
    /// Place in its half counted outward from the pivot: 1 next to the pivot, 0 for the first pivot.
    int Index = 0;
    /// True for a right-half part.
    bool IsRight = false;
    /// Set when an obstacle hit the part, and on every half part when the ring is released at a fail.
    bool IsBreak = false;

    void OnTriggerEnter(Collider* other) override;
    /// The reward cubes that have not counted yet.
    bool HearsTrigger(const Collider& other) const override;
};
