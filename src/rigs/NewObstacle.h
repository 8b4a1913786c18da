#pragma once
// Rig A's obstacle: the first ring part it touches breaks the ring at once.

#include "platform/core/Component.h"

class NewObstacle : public Component {
public:
    /// Cleared by the first part hit: one hit per obstacle.
    bool IsEnabled = true;

    void OnTriggerEnter(Collider* other) override;
    /// Anything: every touch starts the rig's break lists afresh.
    bool HearsTrigger(const Collider&) const override { return true; }
};
