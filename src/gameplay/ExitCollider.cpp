#include "gameplay/ExitCollider.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(ExitCollider);

void ExitCollider::OnTriggerEnter(Collider* other) {
    if (!isEnable || !other->gameObject()->GetComponent<CircleManager>()) return;
    isEnable = false;
}
