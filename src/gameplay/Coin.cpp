#include "gameplay/Coin.h"

#include "gameplay/CharacterController.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(Coin, Field("CoinAmount", &Coin::CoinAmount));

void Coin::OnTriggerEnter(Collider* other) {
    // Only the runner itself picks these up, not its ring parts.
    if (!IsEnabled || !other->gameObject()->GetComponent<CharacterController>()) return;
    CircleManager* ring = CircleManager::Instance;
    if (!ring || ring->ComboActive || ring->LeftObjectsCount + ring->RightObjectsCount == 58) return;
    IsEnabled = false;
    ring->CollectObjects(CoinAmount);
    Destroy(gameObject());
}
