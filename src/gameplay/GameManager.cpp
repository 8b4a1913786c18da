/*
 * Carries a level from set-up to result. OnLevelStart resets the run and spawns the rider,
 * BeginRun opens the run, and GameOver or OnLevelSuccess closes it, with the IsLevelStart,
 * IsGameOver and IsLevelSuccess flags keeping each step from running twice. Unless the level
 * number divides by five, success starts a chain of sequences: the ring's parts are stacked,
 * launched down a row of multiplier cubes and watched until the foremost one rests, which fixes
 * RewardMultiplier before the result screen opens. Both endings work on the part lists held by
 * CircleManager.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "gameplay/CameraFollow.h"
#include "gameplay/CharacterController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelEndRules.h"
#include "gameplay/RewardCollider.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/sdk/Haptics.h"
#include "platform/sequence/OnExit.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"
#include "progress/AppValueController.h"
#include "ring/CharacterCanvasText.h"
#include "ring/Circle.h"
#include "ring/CircleManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/SoundManager.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"

DESIGNER_STRUCT(ColorSet, Field("FirstColor", &ColorSet::FirstColor),
                Field("SecondColor", &ColorSet::SecondColor));
DESIGNER_STRUCT(CirclePartShop, Field("PartName", &CirclePartShop::PartName),
                Field("Part", &CirclePartShop::Part), Field("ComboPart", &CirclePartShop::ComboPart),
                Field("FakePart", &CirclePartShop::FakePart), Field("YDistance", &CirclePartShop::YDistance));

// CheckDesignerData spells these names again in its paths, so a renamed field has to change in
// both places.
REGISTER_COMPONENT(GameManager, Field("VibratePlayerPrefString", &GameManager::VibratePlayerPrefString),
                   Field("KeyPlayerPrefString", &GameManager::KeyPlayerPrefString),
                   Field("CharacterPrefab", &GameManager::CharacterPrefab),
                   Field("RagdollCharacterPrefab", &GameManager::RagdollCharacterPrefab),
                   Field("CharacterSpawnPosY", &GameManager::CharacterSpawnPosY),
                   Field("CarPrefab", &GameManager::CarPrefab),
                   Field("CarPrefabSpawnPosition", &GameManager::CarPrefabSpawnPosition),
                   Field("WindEffect", &GameManager::WindEffect),
                   Field("TrashTransform", &GameManager::TrashTransform),
                   Field("KickPosition", &GameManager::KickPosition),
                   Field("ConfettiParent", &GameManager::ConfettiParent),
                   Field("LevelEndPoint", &GameManager::LevelEndPoint),
                   Field("FirstPartForcePower", &GameManager::FirstPartForcePower),
                   Field("ForceMultiplier", &GameManager::ForceMultiplier),
                   Field("CharacterKickPointTime", &GameManager::CharacterKickPointTime),
                   Field("SlowMotionStartTime", &GameManager::SlowMotionStartTime),
                   Field("SlowMotionStayTime", &GameManager::SlowMotionStayTime),
                   Field("colorSets", &GameManager::colorSets), Field("ForCount", &GameManager::ForCount),
                   Field("LerpedMaterial", &GameManager::LerpedMaterial),
                   Field("xFactorCubeCount", &GameManager::xFactorCubeCount),
                   Field("prefab_xFactorCube", &GameManager::prefab_xFactorCube),
                   Field("xFactorCubeSpawnStartPoint", &GameManager::xFactorCubeSpawnStartPoint),
                   Field("CharacterCanvas", &GameManager::CharacterCanvas),
                   Field("CharacterCanvasTextPrefab", &GameManager::CharacterCanvasTextPrefab),
                   Field("circlePartShops", &GameManager::circlePartShops),
                   Field("CoinSplashPrefab", &GameManager::CoinSplashPrefab),
                   Field("CoinSpritePrefab", &GameManager::CoinSpritePrefab),
                   Field("CoinSpriteSpawnCount", &GameManager::CoinSpriteSpawnCount));

void GameManager::Awake() {
    Instance = this;
    CheckDesignerData();
}

void GameManager::OnDestroy() {
    // The test keeps a manager that is destroyed late from clearing the pointer of one that has
    // already taken over.
    if (Instance == this) Instance = nullptr;
}

void GameManager::CheckDesignerData() const {
    DesignerCheck::Require(!colorSets.empty(), *this, "/colorSets",
                           "the reward-cube gradient needs an entry");
    DesignerCheck::Require(ForCount >= 1, *this, "/ForCount", "must be at least 1");
    DesignerCheck::Require(!circlePartShops.empty(), *this, "/circlePartShops", "lists no ring skin");
    // The index goes into the path, so the third skin's missing template is named as
    // /circlePartShops/2.
    for (size_t i = 0; i < circlePartShops.size(); ++i) {
        const CirclePartShop& skin = circlePartShops[i];
        DesignerCheck::Require(skin.Part && skin.ComboPart && skin.FakePart, *this,
                               "/circlePartShops/" + std::to_string(i),
                               "\"" + skin.PartName + "\" needs its Part, ComboPart and FakePart templates");
    }
    // Only these references are required. Others, such as ConfettiParent, KickPosition and
    // prefab_xFactorCube, may be null, and the code that uses them tests for it.
    const std::pair<bool, const char*> required[] = {
        {CharacterPrefab != nullptr, "/CharacterPrefab"},
        {RagdollCharacterPrefab != nullptr, "/RagdollCharacterPrefab"},
        {CarPrefab != nullptr, "/CarPrefab"},
        {CharacterCanvasTextPrefab != nullptr, "/CharacterCanvasTextPrefab"},
        {TrashTransform != nullptr, "/TrashTransform"},
        {CharacterCanvas != nullptr, "/CharacterCanvas"}};
    for (const auto& [set, field] : required)
        DesignerCheck::Require(set, *this, field, "is required");
}

void GameManager::Start() {
    Application::targetFrameRate = 300;
    GameObject* stackPoint = Scene::Current()->Find("CirclePartsStackPoint");
    if (!stackPoint) DesignerCheck::FailMissingObject(*this, "CirclePartsStackPoint");
    // With no such object the pointer is null and StackParts builds the column around x 0, z 0.
    // The end sequence looks the object up again.
    CirclePartsStackPoint = stackPoint ? stackPoint->transform() : nullptr;
    GenerateColorGradient();
    CurrentCirclePartName = PrefsStore::HasKey("CurrentCirclePartName")
                                ? PrefsStore::GetString("CurrentCirclePartName")
                                : "Default";
    SetCirclePart(CurrentCirclePartName);
    CheckVibrate();
}

// Hands the skin's templates to the ring and takes over its part spacing, which StackParts uses.
// The loop does not stop at a match, so of two skins with one name the later wins; an unknown name
// leaves everything as it was.
void GameManager::SetCirclePart(const std::string& whichPart) {
    CircleManager* ring = CircleManager::Instance;
    for (const CirclePartShop& skin : circlePartShops) {
        if (skin.PartName != whichPart) continue;
        if (ring) {
            ring->CirclePartPrefab = skin.Part;
            ring->ComboPrefab = skin.ComboPart;
            ring->FakeCirclePartPrefab = skin.FakePart;
        }
        YDistance = skin.YDistance;
    }
}

// Any stored value but 0 means on. Without a stored value the setting is written as 1, so the next
// check finds the key.
void GameManager::CheckVibrate() {
    if (PrefsStore::HasKey(VibratePlayerPrefString)) {
        IsVibrateActive = PrefsStore::GetInt(VibratePlayerPrefString) != 0;
    } else {
        PrefsStore::SetInt(VibratePlayerPrefString, 1);
        IsVibrateActive = true;
    }
}

void GameManager::SetVibrate() {
    if (IsVibrateActive) Haptics::Vibrate();
}

// Appends ForCount colours per set, so a second call would lengthen the list rather than replace
// it. The blend starts at FirstColor and stops one step short of SecondColor: with ForCount 4, t
// takes 0, 0.25, 0.5 and 0.75.
void GameManager::GenerateColorGradient() {
    if (ForCount <= 0) return;
    const float step = 1.0f / static_cast<float>(ForCount);
    for (const ColorSet& set : colorSets) {
        float t = 0.0f;
        for (int i = 0; i < ForCount; ++i) {
            Color c = glm::mix(set.FirstColor, set.SecondColor, t);
            // The blend also mixes the alpha of the two colours; this makes the result opaque
            // whatever the set holds.
            c.w = 1.0f;
            LevelEndXFactorColors.push_back(c);
            t += step;
        }
    }
}

namespace {

// Without a LevelController the level counts as 1, which also sends a success through the kick
// ending, since 1 does not divide by five.
int CurrentLevel() {
    return LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 1;
}

void ReportProgression(ProgressionStatus status) {
    if (GameAnalyticsManager::Instance)
        GameAnalyticsManager::Instance->AnaliticPlayerProgression(status, CurrentLevel());
}

void DestroyChildren(Transform* parent) {
    if (!parent) return;
    for (Transform* child : parent->children())
        Destroy(child->gameObject());
}

}  // namespace

// Also rebuilds a level after a fail or a success, so whatever the last run changed must be put
// back here.
void GameManager::OnLevelStart() {
    CollectedCirclePartCount = 0;
    CollectedCoinCount = 0;
    CharacterController* runner = Scene::Current()->FindObjectOfType<CharacterController>();
    // The runner has to be in place before the camera block below, which measures its offset from
    // it.
    if (runner) runner->transform()->SetPositionAndRotation(RunnerStartPosition, Rotation::Identity());
    if (CameraFollow* rig = CameraFollow::Instance; rig && runner) {
        rig->objectPlayer = runner->transform();
        // With the rig at the origin the offset is the runner's position negated: a runner at (0,
        // 1, 5) gives (0, -1, -5). It is set anew for each level because the end sequence replaces
        // it with an offset to a launched part.
        rig->transform()->SetPosition(Vec3::Zero);
        rig->offset = rig->transform()->position() - runner->transform()->position();
        rig->SetCameraPos(1);
    }

    if (CircleManager* ring = CircleManager::Instance) ring->ResetForLevel();
    // The ragdoll, the coin splashes and the landed coin sprites are all parented here, so this
    // one call clears them.
    DestroyChildren(TrashTransform);
    DestroyChildren(xFactorCubeSpawnStartPoint);
    CurrentColorIndex = 0;

    // Clearing this flag also disarms a GameOver sequence still waiting from the last run: its
    // exit handler finds the flag false and opens no failed screen over the new level.
    IsGameOver = false;
    IsLevelSuccess = false;
    IsLevelStart = false;
    LevelCompleteRequested = false;
    SpawnCharacter();
    CircleManager* ring = CircleManager::Instance;
    // The list outlives a level, so it is filled only while it holds 14 texts or fewer; from 15 on
    // it is left alone.
    if (ring && ring->CharacterCanvasTextList.size() <= 14) ring->FillCharacterCanvasTextList();
    if (ConfettiParent) ConfettiParent->gameObject()->SetActive(false);
}

// The character is created before the car because GameOver takes the first child of
// CharacterParent for the character.
void GameManager::SpawnCharacter() {
    CircleManager* ring = CircleManager::Instance;
    Transform* parent = ring ? ring->CharacterParent : nullptr;
    if (!parent || !CharacterPrefab) return;
    InstantiatedCharacter = Instantiate(*CharacterPrefab, parent);
    // Only the height follows the parent; x and z are fixed values. The car below is placed by a
    // local position instead.
    InstantiatedCharacter->transform()->SetPosition({0.0f, parent->position().y + CharacterSpawnPosY, 0.83f});
    InstantiatedCharacter->transform()->SetEulerAngles(Vec3::Zero);
    anim.Reset(InstantiatedCharacter->GetComponentInChildren<Animator>(true));
    // The dance lasts until BeginRun switches it off.
    if (anim) anim->SetBool("Dance", true);
    if (CarPrefab) {
        InstantiatedCarPrefab = Instantiate(*CarPrefab, parent);
        InstantiatedCarPrefab->transform()->SetLocalPosition(CarPrefabSpawnPosition);
    }
}

// Repeated calls do nothing until OnLevelStart clears the flag again.
void GameManager::StartRun() {
    if (IsLevelStart) return;
    BeginRun();
}

void GameManager::BeginRun() {
    IsLevelStart = true;
    FakeKeyCount = AppValueController::Instance ? AppValueController::Instance->KEY : 0;
    // Keeps the count from before the run, so that OnLevelSuccess can take the difference: 3 keys
    // at the start and 5 at the end make 2 new ones.
    RunStartKeyCount = FakeKeyCount;
    if (anim) anim->SetBool("Dance", false);
    ReportProgression(ProgressionStatus::Start);
}

Sequence GameManager::GameOver(FailCause cause) {
    CircleManager* ring = CircleManager::Instance;
    // A fail during an active combo is dropped whole: it sets no flag, counts in no streak and
    // opens no screen.
    if (ring && ring->ComboActive) co_return;
    if (IsGameOver) co_return;
    // Set before the first wait, so a second hit during the two seconds below leaves at the test
    // above.
    IsGameOver = true;
    CountFail(cause);
    // However the wait below ends, a fail that still stands opens its screen, so a cut sequence never
    // strands the player; a level rebuilt meanwhile is not failed any more.
    auto showFailed = OnExit([game = Ref<GameManager>(this)] {
        // The handler may run when the manager or the UI is already gone, which is why it holds a
        // Ref and tests both. IsGameOver is read at that moment, not when the handler was made.
        UIManager* ui = UIManager::Instance;
        if (game && game->IsGameOver && ui && ui->IsAlive())
            ui->UICreatePrefabs(static_cast<int>(UIPrefabNames::UILevelFail));
    });
    ReportProgression(ProgressionStatus::Fail);
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Fail);
    OpenCirclePartsRigidbodies();

    if (ring && ring->CharacterParent && ring->CharacterParent->childCount() > 0) {
        // Relies on the order in SpawnCharacter, where the character goes in ahead of the car.
        Transform* character = ring->CharacterParent->GetChild(0);
        if (RagdollCharacterPrefab) {
            // The ragdoll takes over the character's position and rotation before the character is
            // destroyed, and hangs under TrashTransform so that the next OnLevelStart removes it.
            Instantiate(*RagdollCharacterPrefab, character->position(), character->rotation(),
                        TrashTransform);
        }
        Destroy(character->gameObject());
    }
    if (InstantiatedCarPrefab) {
        if (auto* body = InstantiatedCarPrefab->GetComponentInChildren<Rigidbody>(true))
            body->useGravity = true;
    }
    // Once this wait is over the sequence ends and showFailed is destroyed, which is what opens
    // the failed screen.
    co_await WaitSeconds(2.0f, "fail");
}

void GameManager::CountFail(FailCause cause) {
    LastFailCause = cause;
    const int level = CurrentLevel();
    // The streak grows only while the level stays the same, so the comparison must come before
    // FailStreakLevel is overwritten. Two fails on level 7 count 1 and 2, and a first fail on
    // level 8 starts at 1 again.
    FailsInARow = level == FailStreakLevel ? FailsInARow + 1 : 1;
    FailStreakLevel = level;
}

// Lets the ring fall apart. The pivot only gets gravity, while the parts of each half are also
// pushed towards their own side: negative x for the left, positive for the right.
void GameManager::OpenCirclePartsRigidbodies() {
    CircleManager* ring = CircleManager::Instance;
    if (!ring) return;
    if (GameObject* pivot = ring->CurrentPivotGameObject) {
        if (auto* circle = pivot->GetComponent<Circle>()) circle->SetEnabled(false);
        if (auto* body = pivot->GetComponent<Rigidbody>()) body->useGravity = true;
    }
    for (GameObject* part : ring->LeftObjects)
        ReleasePart(part, 0, -150);
    for (GameObject* part : ring->RightObjects)
        ReleasePart(part, 0, 150);
}

void GameManager::ReleasePart(GameObject* part, int minX, int maxX) {
    // The three draws come before the null test, so a missing entry uses up as many random numbers
    // as a present one and the pushes of the later parts do not shift.
    const int x = Random::Range(minX, maxX);
    const int y = Random::Range(0, 500);
    const int z = Random::Range(0, 100);
    if (!part) return;
    if (auto* circle = part->GetComponent<Circle>()) {
        circle->SetEnabled(false);
        circle->IsBreak = true;
    }
    // A trigger only reports overlaps; the part has to become solid to land on things instead of
    // falling through them.
    if (auto* collider = part->GetComponentInChildren<MeshCollider>(true)) collider->isTrigger = false;
    if (auto* body = part->GetComponent<Rigidbody>()) {
        body->useGravity = true;
        body->AddForce(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    }
}

void GameManager::OnLevelSuccess() {
    // Only the first call counts, so the rewards and keys below are not booked twice for one
    // level.
    if (IsLevelSuccess) return;
    IsLevelSuccess = true;
    FailsInARow = 0;
    if (AppValueController* profile = AppValueController::Instance) {
        profile->MoneyRewardOnLevelEnd = CollectedCoinCount;
        profile->COLLECTEDCIRCLEPARTS = CollectedCirclePartCount;
    }
    // Only the keys picked up during this run are new; they are stored with the level's payout.
    HoldKeys(FakeKeyCount - RunStartKeyCount);
    ReportProgression(ProgressionStatus::Complete);
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Win);
    // Levels 5, 10, 15 and so on take the short branch. In the long one, WatchParts sets
    // RewardMultiplier and opens the screen at its end.
    if (CurrentLevel() % 5 != 0) {
        StartSequence(this, OnLevelSuccessLevelEndAnimation());
    } else {
        // Every fifth level pays its coins once, without the kick.
        RewardMultiplier = 1.0f;
        ShowLevelComplete();
    }
}

// Adds to the count rather than replacing it, and stores the result at once, unlike HoldKeys,
// which changes only the count in memory.
void GameManager::SetKey(int amount) {
    HoldKeys(amount);
    StoreKeys();
}

void GameManager::HoldKeys(int amount) {
    AppValueController* profile = AppValueController::Instance;
    if (!profile) return;
    // The sum is made in 64 bits so that it cannot overflow before the clamp. Holding 3 keys and
    // adding -5 gives -2, which becomes 0; a sum above MaxKeyCount stops there.
    const std::int64_t count = static_cast<std::int64_t>(profile->KEY) + amount;
    profile->KEY = static_cast<int>(std::clamp<std::int64_t>(count, 0, MaxKeyCount));
}

void GameManager::StoreKeys() const {
    if (const AppValueController* profile = AppValueController::Instance)
        PrefsStore::SetInt(KeyPlayerPrefString, profile->KEY);
}

Sequence GameManager::OnLevelSuccessLevelEndAnimation() {
    // Runs alongside this sequence, so the cubes appear while the parts stack and the character
    // walks.
    StartSequence(this, GenerateXFactorCubes());
    if (anim) anim->SetBool("Flying", false);
    if (GameObject* stackPoint = Scene::Current()->Find("CirclePartsStackPoint"))
        CirclePartsStackPoint = stackPoint->transform();
    // The highest number in this list decides the multiplier, so entries from an earlier level
    // must not remain.
    RewardGroundNumbers.clear();
    // Each cube is booked once at most; reserving keeps the contacts free of allocations.
    RewardGroundNumbers.reserve(static_cast<size_t>(std::max(xFactorCubeCount, 0)));
    // One list serves stacking, launching and watching, because a part's index sets both its
    // height and its force.
    const std::vector<Ref<GameObject>> parts = EndSequenceParts();
    StackParts(parts);
    if (CharacterController* runner = Scene::Current()->FindObjectOfType<CharacterController>())
        runner->transform()->SetEulerAngles(Vec3::Zero);

    CameraFollow* rig = CameraFollow::Instance;
    if (rig) rig->SetCameraPos(4);
    // From here the waits count physics steps, so the parts stack, wait and fly off on the same
    // steps at any frame rate; the character's walk and the camera are only drawn.
    co_await WaitFixedSeconds(rig ? rig->CameraDizilmePositionTime : 0.0f);
    // If the character or the kick point is missing, the walk and the kick drop out, but the waits
    // go on and the parts still fly.
    if (InstantiatedCharacter && KickPosition) {
        TweenMove(InstantiatedCharacter->transform(), KickPosition->position(), CharacterKickPointTime)
            .OnComplete([this] { OnKickPointReached(); });
    }
    // Covers the whole walk and then the delay: with a walk of 2 s and a SlowMotionStartTime of
    // 0.3 s, the slowdown begins 0.3 s after the character is due at the kick point.
    co_await WaitFixedSeconds(SlowMotionStartTime + CharacterKickPointTime);
    // The kick plays at a fifth of its speed while the rest of the world runs on.
    if (anim) anim->SetFloat("SpeedMultiplier", 0.2f);
    co_await WaitFixedSeconds(SlowMotionStayTime);
    if (anim) anim->SetFloat("SpeedMultiplier", 1.0f);
    if (rig) rig->SetCameraPos(5);

    LaunchParts(parts);
    // The last entry is the pivot if the ring has one. The offset is taken right after the launch,
    // before another wait, while the part is still at the column.
    if (!parts.empty() && parts.back()) {
        CameraTargetObject = parts.back().Get();
        if (rig) rig->offset = rig->transform()->position() - CameraTargetObject->transform()->position();
    }
    co_await WatchParts(parts);
}

// The order is left half, right half, pivot: with 3 left parts, 2 right parts and a pivot, the
// pivot gets index 5. Null entries stay in the list, and its users skip them.
std::vector<Ref<GameObject>> GameManager::EndSequenceParts() const {
    std::vector<Ref<GameObject>> parts;
    const CircleManager* ring = CircleManager::Instance;
    if (!ring) return parts;
    // The ring becomes a column: a combo's closing piece has no gap left to close.
    if (ring->InstantiatedComboPrefab) ring->InstantiatedComboPrefab->SetActive(false);
    parts.insert(parts.end(), ring->LeftObjects.begin(), ring->LeftObjects.end());
    parts.insert(parts.end(), ring->RightObjects.begin(), ring->RightObjects.end());
    if (ring->CurrentPivotGameObject) parts.push_back(ring->CurrentPivotGameObject);
    return parts;
}

void GameManager::StackParts(const std::vector<Ref<GameObject>>& parts) const {
    const Vector3 base = CirclePartsStackPoint ? CirclePartsStackPoint->position() : Vec3::Zero;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        Transform* part = parts[i]->transform();
        // The parts are physics bodies: they move on the physics steps.
        TweenRotate(part, Vec3::Zero, 0.3f).SetUpdateFixed();
        // The index counts missing parts too, so their places in the column stay empty. With a
        // YDistance of 0.5 the first part stands 0.5 above StackBaseHeight and the fourth 2.0; the
        // stack point gives only x and z.
        const float height = StackBaseHeight + YDistance * static_cast<float>(i + 1);
        TweenMove(part, {base.x, height, base.z}, 1.0f).SetUpdateFixed();
    }
}

void GameManager::OnKickPointReached() {
    if (CameraFollow* rig = CameraFollow::Instance) rig->SetCameraPos(2);
    if (anim) anim->SetTrigger("Kick");
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Kick);
    CircleManager* ring = CircleManager::Instance;
    if (!ring || ring->CharacterCanvasTextList.empty()) return;
    const int index = ring->CurrentCanvasTextIndex;
    // The index is shared with the ring and may lie beyond the texts that exist; then no cry is
    // shown, but the index still moves on.
    if (index < static_cast<int>(ring->CharacterCanvasTextList.size())) {
        if (auto* text = ring->CharacterCanvasTextList[index]->GetComponent<CharacterCanvasText>())
            text->SetText("AARGHH!", false);
    }
    // Wraps by TextRotation, not by the size of the list: if it were 15, index 13 would go to 14
    // and 14 back to 0.
    ring->CurrentCanvasTextIndex = index + 1 >= CircleManager::TextRotation ? 0 : index + 1;
}

void GameManager::LaunchParts(const std::vector<Ref<GameObject>>& parts) const {
    // Only height and distance remain free, so every part flies straight down the row.
    const RigidbodyConstraints constraints =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    // The flights start from the column as it stands, whatever contacts the ride left behind.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RestartContacts();
    std::vector<Rigidbody*> launched;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        if (auto* collider = parts[i]->GetComponentInChildren<MeshCollider>(true))
            collider->isTrigger = false;
        auto* body = parts[i]->GetComponent<Rigidbody>();
        if (!body) continue;
        body->useGravity = true;
        body->constraints = constraints;
        // The force grows with the index, which spreads the parts along the row. With a first
        // force of 500 and a multiplier of 20, part 0 gets 500 and part 5 gets 600.
        body->AddForce(Vec3::Forward * (FirstPartForcePower + static_cast<float>(i) * ForceMultiplier));
        launched.push_back(body);
    }
    // The stacked column starts inside itself; the parts fly apart by their different forces.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->PassThroughUntilApart(launched);
}

// The list is taken by value because a coroutine keeps its parameters across waits, and a
// reference could outlive the caller's list.
Sequence GameManager::WatchParts(std::vector<Ref<GameObject>> parts) {
    // The watch counts physics steps and samples the parts where the last step left them, so the
    // part found at rest, and when, is the same at any frame rate.
    const long deadline = Time::fixedStepCount + FixedStepsIn(LevelEndRules::MaxWatchSeconds);
    // Waits that end early at the deadline, so that no watch outlasts it.
    const auto waitAtMost = [deadline](float seconds) {
        // If one second were 50 steps and 20 were left until the deadline, the wait would be 20
        // steps.
        return WaitFixedSteps(std::min(FixedStepsIn(seconds), deadline - Time::fixedStepCount));
    };
    for (;;) {
        co_await waitAtMost(1.0f);
        // Chosen afresh each round, since another part may have overtaken the last one. The part
        // is then compared with its own position half a second later.
        const int foremost = LevelEndRules::ForemostPart(parts);
        GameObject* tracked = foremost >= 0 ? parts[foremost].Get() : nullptr;
        CameraTargetObject = tracked;
        const Vector3 remembered = tracked ? tracked->transform()->position() : Vec3::Zero;
        co_await waitAtMost(0.5f);
        // Read again through the Ref, because the part may have been destroyed during the wait.
        tracked = foremost >= 0 ? parts[foremost].Get() : nullptr;
        // A round without a part to follow counts as rest, so the level still completes when the
        // parts are gone; the deadline does the same for parts that keep moving.
        const bool rest = !tracked || LevelEndRules::AtRest(tracked->transform()->position(), remembered) ||
                          Time::fixedStepCount >= deadline;
        if (rest) {
            // Read only now, when the flight is over and the cubes the parts reached have been
            // booked. The pause after it is for show and cannot change the reward.
            RewardMultiplier = LevelEndRules::HighestMultiplier(RewardGroundNumbers);
            BurstConfetti(remembered.z);
            co_await WaitSeconds(1.5f);
            ShowLevelComplete();
            co_return;
        }
        co_await WaitFixedSteps(1);
    }
}

void GameManager::BurstConfetti(float z) const {
    if (!ConfettiParent) return;
    const Vector3 p = ConfettiParent->position();
    ConfettiParent->SetPosition({p.x, p.y, z});
    ConfettiParent->gameObject()->SetActive(true);
}

// Callers must have set RewardMultiplier already. The request flag is raised even when there is no
// UIManager to open the screen.
void GameManager::ShowLevelComplete() {
    LevelCompleteRequested = true;
    if (UIManager::Instance)
        UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::UILevelSuccess));
    spdlog::info("level {} complete, multiplier {:.1f}", CurrentLevel(), RewardMultiplier);
}

Sequence GameManager::GenerateXFactorCubes() {
    if (!prefab_xFactorCube || !xFactorCubeSpawnStartPoint) co_return;
    const Transform* slab = prefab_xFactorCube->root().transform()->childCount() > 0
                                ? prefab_xFactorCube->root().transform()->GetChild(0)
                                : nullptr;
    // The first child's depth sets the distance between cubes: a z scale of 4 puts them at 0, 4, 8
    // and so on from the start point. A template without children falls back to 1.
    const float spacing = slab ? slab->localScale().z : 1.0f;
    for (int i = 0; i < xFactorCubeCount; ++i) {
        // The cubes are trigger volumes the parts fly through: they appear on physics steps.
        co_await WaitFixedSeconds(0.001f);
        // The start point was tested before the loop, but it can disappear during any of the
        // waits.
        if (!xFactorCubeSpawnStartPoint) co_return;
        const Vector3 at =
            xFactorCubeSpawnStartPoint->position() + Vec3::Forward * (static_cast<float>(i) * spacing);
        GameObject* cube = Instantiate(*prefab_xFactorCube, at, Rotation::Identity());
        const float multiplier = LevelEndRules::CubeMultiplier(i);
        Transform* t = cube->transform();
        // The order of the template's children matters: the first carries the reward, the second
        // the label. A cube lacking either is still placed.
        if (t->childCount() > 0) {
            if (auto* reward = t->GetChild(0)->gameObject()->GetComponent<RewardCollider>())
                reward->RewardMultiplier = multiplier;
        }
        if (t->childCount() > 1) {
            if (auto* label = t->GetChild(1)->gameObject()->GetComponent<TextMesh>())
                label->text = LevelEndRules::CubeLabel(multiplier);
        }
        // Parented to the start point so that the next OnLevelStart clears the row along with its
        // other children.
        t->SetParent(xFactorCubeSpawnStartPoint, true);
    }
    co_await NextFrame();
}

Sequence GameManager::CollectCoin(Vector3 pos) {
    if (IsGameOver) co_return;
    // With 14 splashes listed one more is allowed, so this path stops at 15 and further coins only
    // send sprites.
    if (ParticlesList.size() <= 14 && CoinSplashPrefab)
        CheckCoinParticleCounts(Instantiate(
            *CoinSplashPrefab, pos, CoinSplashPrefab->root().transform()->rotation(), TrashTransform));
    if (!uIGamePlay) uIGamePlay = Scene::Current()->FindObjectOfType<UIGamePlay>();
    if (!uITempTransform) uITempTransform = Scene::Current()->Find("UITempTransform");
    const Camera* camera = Camera::main();
    const GameObject* target = uIGamePlay ? uIGamePlay->CoinImageGameObject.Get() : nullptr;
    if (!camera || !target || !uITempTransform || !CoinSpritePrefab) co_return;
    const Vector3 to = target->transform()->position();
    for (int i = 0; i < CoinSpriteSpawnCount; ++i) {
        // Projected anew for each sprite, because the camera may move during the tenth of a second
        // between them; the target is read once.
        const Vector3 screen = camera->WorldToScreenPoint(pos);
        FlySprite({screen.x, screen.y, 0.0f}, to);
        co_await WaitSeconds(0.1f);
    }
}

void GameManager::FlySprite(const Vector3& from, const Vector3& to) {
    GameObject* sprite = Instantiate(*CoinSpritePrefab, uITempTransform->transform());
    sprite->transform()->SetPosition(from);
    // The tween ends half a second later, when either object may be gone, so the callback holds
    // Refs instead of plain pointers.
    const Ref<GameObject> flying(sprite);
    const Ref<GameObject> trash(TrashTransform ? TrashTransform->gameObject() : nullptr);
    TweenMove(sprite->transform(), to, 0.5f).OnComplete([flying, trash] {
        GameObject* done = flying.Get();
        if (!done) return;
        // The landed sprite is hidden, not destroyed; it waits under TrashTransform for the next
        // OnLevelStart.
        done->SetActive(false);
        if (trash) done->transform()->SetParent(trash->transform(), true);
    });
}

void GameManager::CheckCoinParticleCounts(GameObject* particle) {
    // A full list takes no new entry and schedules no timed removal.
    if (ParticlesList.size() >= 16) return;
    ParticlesList.emplace_back(particle);
    StartSequence(this, DestroyParticle(Ref<GameObject>(particle)));
}

Sequence GameManager::DestroyParticle(Ref<GameObject> particle) {
    co_await WaitSeconds(2.0f);
    // Also drops entries whose splash was destroyed early, as a level reset does; otherwise they
    // would keep counting against the limit in CollectCoin.
    std::erase_if(ParticlesList,
                  [&particle](const Ref<GameObject>& entry) { return entry == particle.Get() || !entry; });
    if (GameObject* splash = particle.Get()) Destroy(splash);
}
