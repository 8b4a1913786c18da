#pragma once
// Tells whether the runner stands on ground: set on every physics step a
// "Ground" collider stays in its trigger, cleared when one leaves.

#include "platform/core/Component.h"

class GroundController : public Component {
public:
    static inline GroundController* Instance = nullptr;
    bool isGrounded = false;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    /// The "Ground" the ring rides on.
    bool HearsTrigger(const Collider& other) const override;
};
