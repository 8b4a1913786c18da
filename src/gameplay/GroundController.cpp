/*
 * Turns trigger events from "Ground" colliders into one shared flag; leaving one of two touching
 * grounds clears it until the next stay event from the other sets it again.
 */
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

bool GroundController::HearsTrigger(const Collider& other) const {
    return other.gameObject()->CompareTag("Ground");
}

void GroundController::OnTriggerStay(Collider* other) {
    if (HearsTrigger(*other)) isGrounded = true;
}

void GroundController::OnTriggerExit(Collider* other) {
    if (HearsTrigger(*other)) isGrounded = false;
}
