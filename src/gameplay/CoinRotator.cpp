/*
 * Takes a coin on the first touch: counts it, refreshes the counter, plays the sound and launches
 * the splash and sprites, then parks the hidden coin under the trash transform.
 */
#include "gameplay/CoinRotator.h"

#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "platform/sequence/SequenceRunner.h"
#include "ring/Circle.h"
#include "services/SoundManager.h"
#include "ui/UIGamePlay.h"

REGISTER_COMPONENT(CoinRotator, Field("IsEnable", &CoinRotator::IsEnable));

// The wide ring sweeps up the coins the runner itself misses.
bool CoinRotator::HearsTrigger(const Collider& other) const {
    const GameObject* object = other.gameObject();
    return object->GetComponent<Circle>() || object->GetComponent<CharacterController>();
}

void CoinRotator::OnTriggerEnter(Collider* other) {
    GameManager* game = GameManager::Instance;
    if (!IsEnable || !game || !HearsTrigger(*other)) return;
    IsEnable = false;
    ++game->CollectedCoinCount;
    UIGamePlay::RefreshShown();
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Coin);
    // Started on the game, not on this coin, whose object is switched off right after; the
    // position is read here, before the coin is moved to another parent.
    StartSequence(game, game->CollectCoin(transform()->position()));
    gameObject()->SetActive(false);
    if (game->TrashTransform) transform()->SetParent(game->TrashTransform, true);
}
