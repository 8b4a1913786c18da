#include "gameplay/GroundController.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"

REGISTER_COMPONENT(GroundController);

void GroundController::Awake() {
    Instance = this;
}

void GroundController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GroundController::OnTriggerStay(Collider* other) {
    if (other->gameObject()->CompareTag("Ground")) isGrounded = true;
}

void GroundController::OnTriggerExit(Collider* other) {
    if (other->gameObject()->CompareTag("Ground")) isGrounded = false;
}
