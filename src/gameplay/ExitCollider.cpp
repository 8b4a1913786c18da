/*
 * Starts the ring's FindMinIndex sequence and the character's flinch the first time the ring
 * passes with parts on its break lists.
 */
#include "gameplay/ExitCollider.h"

#include "gameplay/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "platform/sequence/SequenceRunner.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(ExitCollider);

bool ExitCollider::HearsTrigger(const Collider& other) const {
    return other.gameObject()->GetComponent<CircleManager>() != nullptr;
}

void ExitCollider::OnTriggerEnter(Collider* other) {
    CircleManager* ring = other->gameObject()->GetComponent<CircleManager>();
    if (!isEnable || !ring) return;
    // Spent before the checks below, so a pass during a combo or with nothing marked also uses up
    // the gate.
    isEnable = false;
    if (ring->ComboActive || (ring->LeftBreakObjects.empty() && ring->RightBreakObjects.empty())) return;
    StartSequence(this, ring->FindMinIndex());
    GameManager* game = GameManager::Instance;
    if (game && game->anim) game->anim->SetTrigger("Damage");
}
