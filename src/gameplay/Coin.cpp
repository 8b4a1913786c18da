/*
 * Grows the ring once when the runner touches it, then destroys its own object; with no ring, a
 * combo active or 58 parts in all, the touch is ignored and the pickup stays usable.
 */
#include "gameplay/Coin.h"

#include "gameplay/CharacterController.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(Coin, Field("CoinAmount", &Coin::CoinAmount));

bool Coin::HearsTrigger(const Collider& other) const {
    return other.gameObject()->GetComponent<CharacterController>() != nullptr;
}

void Coin::OnTriggerEnter(Collider* other) {
    if (!IsEnabled || !HearsTrigger(*other)) return;
    CircleManager* ring = CircleManager::Instance;
    if (!ring || ring->ComboActive || ring->LeftObjectsCount + ring->RightObjectsCount == 58) return;
    IsEnabled = false;
    ring->CollectObjects(CoinAmount);
    Destroy(gameObject());
}
