#pragma once
// A one-shot gate after an obstacle stretch: when the runner passes it, the ring
// parts that obstacles marked break off and the ring re-balances.

#include "platform/core/Component.h"

class ExitCollider : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
    /// The ring's own collider, on the object with the CircleManager.
    bool HearsTrigger(const Collider& other) const override;
    /// The gate still works; it acts once per layout.
    bool isEnabled() const { return isEnable; }

private:
    bool isEnable = true;
};
