/*
 * Handles a ring part touching a multiplier cube: it books the cube's reward, plays a sound and
 * gives the cube the shared lit material in the next gradient colour. The colour position lives in
 * GameManager, so all parts advance the same gradient.
 */
#include "ring/Circle.h"

#include "gameplay/GameManager.h"
#include "gameplay/RewardCollider.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "services/SoundManager.h"

REGISTER_COMPONENT(Circle, Field("Index", &Circle::Index), Field("IsRight", &Circle::IsRight),
                   Field("IsBreak", &Circle::IsBreak));

bool Circle::HearsTrigger(const Collider& other) const {
    return other.gameObject()->CompareTag("XFactorCube");
}

void Circle::OnTriggerEnter(Collider* other) {
    GameObject* cube = other->gameObject();
    GameManager* game = GameManager::Instance;
    // The tag is tested again here because another part may have counted the cube already, which
    // removes its tag.
    if (!game || !cube->IsAlive() || !HearsTrigger(*other)) return;
    // Each cube counts once.
    cube->tag = "Untagged";
    if (auto* reward = cube->GetComponent<RewardCollider>())
        game->RewardGroundNumbers.push_back(reward->RewardMultiplier);
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Cube);
    const int colours = static_cast<int>(game->LevelEndXFactorColors.size());
    // The reward is booked before this point, so a level without gradient colours still counts its
    // cubes.
    if (colours == 0) return;
    int& index = game->CurrentColorIndex;
    // Pulls a position left outside the current colour list back to the start before it is used.
    if (index < 0 || index >= colours) index = 0;
    // The lit cubes share one material, so the whole lit row shows the latest colour of the gradient.
    if (auto* renderer = cube->GetComponent<MeshRenderer>()) renderer->sharedMaterial = game->LerpedMaterial;
    if (game->LerpedMaterial) game->LerpedMaterial->SetColor("_Color", game->LevelEndXFactorColors[index]);
    // With five colours, position 4 is followed by 0.
    index = (index + 1) % colours;
}
