/*
 * Grows a ring of parts in two halves around a pivot, tests on each physics step whether its roll
 * suits the road, and rebuilds it after a break. Pickups add parts until both halves are full,
 * which starts a timed combo. A break drops the marked parts outward, waits a moment, then chooses
 * a new pivot among the survivors and recreates both halves around it. The part lists, the two
 * counts and the children of the half parents describe the same ring, but between a break and its
 * rebuild the lists still hold dropped parts.
 */
#include "ring/CircleManager.h"

#include <algorithm>
#include <cmath>

#include "gameplay/CameraFollow.h"
#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GroundController.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sequence/OnExit.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"
#include "ring/AnimateCutout.h"
#include "ring/CharacterCanvasText.h"
#include "ring/Circle.h"
#include "ring/TrailController.h"
#include "services/SoundManager.h"
#include "ui/UIGamePlay.h"

REGISTER_COMPONENT(CircleManager, Field("DefaultRunSpeed", &CircleManager::DefaultRunSpeed),
                   Field("ComboRunSpeed", &CircleManager::ComboRunSpeed),
                   Field("CircleCollectAnimTime", &CircleManager::CircleCollectAnimTime),
                   Field("CirclePartPrefab", &CircleManager::CirclePartPrefab),
                   Field("FakeCirclePartPrefab", &CircleManager::FakeCirclePartPrefab),
                   Field("ComboPrefab", &CircleManager::ComboPrefab),
                   Field("ComboParticlePrefab", &CircleManager::ComboParticlePrefab),
                   Field("ComboCircleParticlePrefab", &CircleManager::ComboCircleParticlePrefab),
                   Field("CircleParent", &CircleManager::CircleParent),
                   Field("RightCircleParent", &CircleManager::RightCircleParent),
                   Field("LeftCircleParent", &CircleManager::LeftCircleParent),
                   Field("MainCircleParent", &CircleManager::MainCircleParent),
                   Field("CharacterParent", &CircleManager::CharacterParent));

void CircleManager::Awake() {
    Instance = this;
}

void CircleManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CircleManager::ResetForLevel() {
    // A new level starts with a touchable runner at its own speed, even if a combo still ran.
    StopSequence(this, combo_);
    RoadType = RoadKind::Plain;
    for (Transform* parent : {LeftCircleParent, RightCircleParent, MainCircleParent, CharacterParent}) {
        if (!parent) continue;
        // Destroyed objects stay children until the frame ends, so the loop can walk the list
        // while destroying. The new pivot is made after this loop, or it would be destroyed with
        // the old ring.
        for (Transform* child : parent->children())
            Destroy(child->gameObject());
    }
    RightObjects.clear();
    LeftObjects.clear();
    LeftBreakObjects.clear();
    RightBreakObjects.clear();
    RightObjectsCount = 0;
    LeftObjectsCount = 0;
    CalculatedAngle = 0.0f;
    if (CircleParent) CircleParent->SetLocalEulerAngles(Vec3::Zero);
    FinalAngle = Vec3::Zero;
    CurrentPivotGameObject = nullptr;
    if (CirclePartPrefab && MainCircleParent) {
        CurrentPivotGameObject = Instantiate(*CirclePartPrefab, MainCircleParent);
        // The pivot appears fully shown, with no dissolve, since the level starts with it in
        // place.
        if (auto* cutout = CurrentPivotGameObject->GetComponent<AnimateCutout>()) cutout->Value = 0.0f;
    }
}

void CircleManager::CollectObjects(int amount) {
    // A pickup during a combo is ignored entirely: no part, no sound and no count.
    if (ComboActive) return;
    GameManager* game = GameManager::Instance;
    if (game) {
        game->SetVibrate();
        // Counts pickups, not parts: one call adds 1 whatever the amount.
        ++game->CollectedCirclePartCount;
    }
    if (UIGamePlay* hud = uIGamePlay) hud->UIUpdate();
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Pickup);
    ShowFloatingText("+2", false);

    const float pivotAngle =
        CurrentPivotGameObject ? CurrentPivotGameObject->transform()->localEulerAngles().z : 0.0f;
    // Each half stops at MaxHalfCount by itself, so after an uneven break the shorter one can
    // still grow. With both halves one part short and an amount of 3, the first pass fills them
    // and starts the combo, and the other two passes are dropped. A pickup on a ring that is
    // already full adds nothing but starts the combo again.
    for (int i = 0; i < amount; ++i) {
        if (RightObjectsCount <= MaxHalfCount - 1) AddPart(true, pivotAngle);
        if (LeftObjectsCount <= MaxHalfCount - 1) AddPart(false, pivotAngle);
        if (LeftObjectsCount + RightObjectsCount == 2 * MaxHalfCount) {
            combo_ = StartSequence(this, SetComboObject());
            return;
        }
    }
}

void CircleManager::AddPart(bool right, float pivotAngle) {
    if (!CirclePartPrefab) return;
    int& count = right ? RightObjectsCount : LeftObjectsCount;
    // Raised before use, because the new count is also the part's Index and its distance from the
    // pivot: the first part of a half gets Index 1 and stands one PartDegrees away, not on the
    // pivot.
    ++count;
    Transform* parent = right ? RightCircleParent : LeftCircleParent;
    GameObject* part = Instantiate(*CirclePartPrefab, parent);
    if (Circle* circle = part->GetComponent<Circle>()) {
        circle->IsRight = right;
        circle->Index = count;
    }
    const float angle = pivotAngle + (right ? PartDegrees : -PartDegrees) * static_cast<float>(count);
    part->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
    (right ? RightObjects : LeftObjects).push_back(part);
    if (AnimateCutout* cutout = part->GetComponent<AnimateCutout>()) {
        // A collected part starts fully dissolved and fades in, unlike the parts of a rebuild,
        // which are shown at once.
        cutout->Value = 1.0f;
        TweenFloat(
            part, [cutout] { return cutout->Value; }, [cutout](float v) { cutout->Value = v; }, 0.0f,
            CircleCollectAnimTime);
    }
}

void CircleManager::FillCharacterCanvasTextList() {
    GameManager* game = GameManager::Instance;
    if (!game || !game->CharacterCanvasTextPrefab) return;
    for (int i = 0; i < TextPoolSize; ++i) {
        GameObject* text = Instantiate(*game->CharacterCanvasTextPrefab);
        CharacterCanvasTextList.push_back(text);
        text->SetActive(false);
        text->transform()->SetParent(game->CharacterCanvas, true);
    }
}

void CircleManager::ShowFloatingText(const std::string& text, bool isCombo) {
    // The index may point past the list, for instance before the pool is filled; then no text
    // shows.
    if (CurrentCanvasTextIndex < static_cast<int>(CharacterCanvasTextList.size())) {
        if (GameObject* entry = CharacterCanvasTextList[CurrentCanvasTextIndex]) {
            if (auto* floating = entry->GetComponent<CharacterCanvasText>()) floating->SetText(text, isCombo);
        }
    }
    // The turn wraps at TextRotation, not at the list's size, and moves on even when nothing was
    // shown.
    CurrentCanvasTextIndex = CurrentCanvasTextIndex + 1 == TextRotation ? 0 : CurrentCanvasTextIndex + 1;
}

float CircleManager::NormalizeAngle(float angle) {
    // Brings any angle into 0 to 360 with both ends allowed: 370 becomes 10, -30 becomes 330, and
    // 360 stays as it is.
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

UIGamePlay* CircleManager::Hud() {
    // Looked up on first need and kept, so the scene is searched again only while no HUD is held.
    if (!uIGamePlay) uIGamePlay = Scene::Current()->FindObjectOfType<UIGamePlay>();
    return uIGamePlay;
}

Sequence CircleManager::SetComboObject() {
    GameManager* game = GameManager::Instance;
    if (UIGamePlay* hud = Hud()) {
        hud->ComboTimer = 4.0f;
        hud->IsComboEnable = true;
        if (Image* fire = hud->FireImage) {
            fire->fillAmount = 1.0f;
            // The fire empties over the same 3 seconds that the combo waits at the end.
            TweenFillAmount(fire, 0.0f, 3.0f).SetEase(Ease::Linear);
        }
    }
    ShowFloatingText("COMBO!", true);
    if (CameraFollow::Instance) CameraFollow::Instance->SetCameraPos(0);
    // From here until EndCombo, CollectObjects turns pickups away and AngleControl leaves the
    // flying pose alone on plain road.
    ComboActive = true;
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Combo);
    if (game) {
        game->SetVibrate();
        if (game->anim) game->anim->SetBool("Flying", true);
        if (game->WindEffect) game->WindEffect->SetActive(true);
    }
    if (ComboCircleParticlePrefab) ComboCircleParticlePrefab->SetActive(true);
    if (ComboPrefab && MainCircleParent) {
        InstantiatedComboPrefab = Instantiate(*ComboPrefab, MainCircleParent);
        const Vector3 pivot =
            CurrentPivotGameObject ? CurrentPivotGameObject->transform()->eulerAngles() : Vector3(0.0f);
        // Half a turn from the pivot, in world angles, so the piece sits opposite it however far
        // the ring has rolled.
        InstantiatedComboPrefab->transform()->SetEulerAngles(pivot + Vector3(0.0f, 0.0f, 180.0f));
        if (auto* cutout = InstantiatedComboPrefab->GetComponent<AnimateCutout>()) cutout->Value = 0.0f;
    }
    const Ref<CharacterController> runner = GetComponent<CharacterController>();
    if (runner) runner->MovementSpeed = ComboRunSpeed;
    // However the combo ends (its time is up, or the ring is stopped, deactivated or destroyed
    // first), the runner is touchable again at its own speed.
    auto end = OnExit([this, runner] { EndCombo(runner); });

    // The combo's speed and invulnerability decide the ride: they last a count of physics steps.
    co_await WaitFixedSeconds(3.0f, "combo");
}

// Runs from the exit guard in SetComboObject, so it must cope with a missing manager or runner.
// The combo piece is left in place here: the ring is still full, and SetBreak or ResetForLevel
// removes it.
void CircleManager::EndCombo(CharacterController* runner) {
    GameManager* game = GameManager::Instance;
    // A combo that reached the finish leaves the HUD and the camera to the level end.
    if (!game || !game->IsLevelSuccess) {
        if (UIGamePlay* hud = uIGamePlay) hud->IsComboEnable = false;
        if (CameraFollow::Instance) CameraFollow::Instance->SetCameraPos(1);
    }
    ComboActive = false;
    if (runner) runner->MovementSpeed = DefaultRunSpeed;
    if (game && game->anim) game->anim->SetBool("Flying", false);
    if (game && game->WindEffect) game->WindEffect->SetActive(false);
    if (ComboCircleParticlePrefab) ComboCircleParticlePrefab->SetActive(false);
}

void CircleManager::FixedUpdate() {
    const GameManager* game = GameManager::Instance;
    // The roll is judged only between the level's start and the game over.
    if (game && game->IsLevelStart && !game->IsGameOver) AngleControl();
}

float CircleManager::SignedAngle(float angle) {
    // An angle read back from a rotation carries float noise; rounding it to 1e-4 degrees, far below
    // anything a finger does, keeps a roll set to 100 at 100 where the lean tests draw their lines.
    const float wrapped = std::round(NormalizeAngle(angle) * 1e4f) / 1e4f;
    // Maps to a signed lean above -180 and up to 180: 190 becomes -170, 180 stays 180, and 360
    // becomes 0.
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

float CircleManager::Tilt() const {
    return SignedAngle(transform()->eulerAngles().z);
}

// Judges the roll against the road and ends in one of three ways: ride with trails, fail, or leave
// things as they are. Plain road needs a test only past 90 degrees either way; the special roads
// are tested only while the runner is off the ground.
void CircleManager::AngleControl() {
    const float b = Tilt();
    if (RoadType == RoadKind::Plain) {
        if (b < -90.0f) {
            LeftLeanTest(b);
        } else if (b > 90.0f) {
            RightLeanTest(b);
        } else if (!ComboActive) {
            // Not reached during a combo, which would otherwise lose its flying pose on the next
            // physics step.
            SetTrails(TrailState::Off);
            SetFlying(false);
        }
        return;
    }
    // The range check relies on the order of the RoadKind values: LeftHalf must stay the lowest
    // special road and LeftQuarter the highest. Grounded comes last because it also changes the
    // trails and the pose.
    if (RoadType < RoadKind::LeftHalf || RoadType > RoadKind::LeftQuarter || Grounded()) return;
    switch (RoadType) {
        case RoadKind::LeftHalf:
            // Leaning to the wrong side fails whatever the ring's size; an exact 0 goes on to the
            // length test.
            b > 0.0f ? Fail(FailCause::LeanLeft) : LeftLeanTest(b);
            break;
        case RoadKind::RightHalf:
            b < 0.0f ? Fail(FailCause::LeanRight) : RightLeanTest(b);
            break;
        case RoadKind::DoubleStick:
            // Both ends of the tolerance still count as on the rails.
            if (b >= CurrentStickWayAngle - StickTolerance && b <= CurrentStickWayAngle + StickTolerance) {
                Ride(TrailState::Sticks);
            } else {
                Fail(FailCause::OntoTheRails);
            }
            break;
        case RoadKind::CenterEmpty:
            if (b >= -HollowReach && b <= HollowReach) {
                // The half on the far side of the lean has to bridge the empty centre.
                const int n = b >= 0.0f ? LeftObjectsCount : RightObjectsCount;
                if (PartDegrees * static_cast<float>(n) < HollowGap) Fail(FailCause::TooShortForTheGap);
                Ride(TrailState::MiddleEdges);
            } else if (b < -90.0f) {
                // A lean beyond HollowReach but within 90 degrees matches no branch, so the trails
                // and the pose stay as the last step left them.
                LeftLeanTest(b);
            } else if (b > 90.0f) {
                RightLeanTest(b);
            }
            break;
        case RoadKind::RightQuarter:
            // Here the lean must reach QuarterLean first; only then does the ring's length matter.
            b < QuarterLean ? Fail(FailCause::LeanFurtherRight) : RightLeanTest(b);
            break;
        case RoadKind::LeftQuarter:
            b > -QuarterLean ? Fail(FailCause::LeanFurtherLeft) : LeftLeanTest(b);
            break;
    }
}

// Not a plain query: when the runner is on the ground it also ends the flying pose and switches
// the trails off.
bool CircleManager::Grounded() {
    if (!GroundController::Instance || !GroundController::Instance->isGrounded) return false;
    SetFlying(false);
    SetTrails(TrailState::Off);
    return true;
}

void CircleManager::LeftLeanTest(float tilt) {
    // A left lean is held by the right half. At a tilt of -120 the arc of that half plus
    // LeanMargin must be more than 30 degrees; exactly 30 fails.
    if (tilt + PartDegrees * static_cast<float>(RightObjectsCount) + LeanMargin > -90.0f) {
        Ride(TrailState::LeftSide);
    } else {
        Fail(FailCause::TooShortForTheRoll);
    }
}

// The margin is added on this side too (not mirrored), as the ring has always played.
void CircleManager::RightLeanTest(float tilt) {
    // A right lean is held by the left half. At a tilt of 120 its arc must be more than 30 degrees
    // plus LeanMargin, so here the margin raises the length needed.
    if (tilt - PartDegrees * static_cast<float>(LeftObjectsCount) + LeanMargin < 90.0f) {
        Ride(TrailState::RightSide);
    } else {
        Fail(FailCause::TooShortForTheRoll);
    }
}

void CircleManager::Ride(int trailStatus) {
    SetTrails(trailStatus);
    SetFlying(true);
}

void CircleManager::SetTrails(int trailStatus) {
    if (TrailController::Instance) TrailController::Instance->SetTrailStatus(trailStatus);
}

void CircleManager::SetFlying(bool flying) {
    GameManager* game = GameManager::Instance;
    if (game && game->anim) game->anim->SetBool("Flying", flying);
}

void CircleManager::Fail(FailCause cause) {
    if (GameManager* game = GameManager::Instance) StartSequence(this, game->GameOver(cause));
}

// Returns the smallest Index among the marked parts, so marks 7, 4 and 9 give 4. A list with no
// usable part gives 0, the same value as the first pivot's Index, and FindMinIndex takes 0 to mean
// that the side does not break.
int CircleManager::MinIndex(const std::vector<Ref<GameObject>>& marked) {
    int minimum = 0;
    // Needed because the minimum starts at 0, which no Index of a half part would ever beat.
    bool first = true;
    for (const Ref<GameObject>& part : marked) {
        const Circle* circle = part ? part->GetComponent<Circle>() : nullptr;
        if (!circle) continue;
        if (first || circle->Index < minimum) minimum = circle->Index;
        first = false;
    }
    return minimum;
}

namespace {

void DestroyChildren(Transform* parent) {
    for (Transform* child : parent->children())
        Destroy(child->gameObject());
}

/// The parts left in a half. A rebuild earlier in this frame has destroyed the old ones, which
/// stay children until the frame ends but are no longer in the half's list.
int SurvivorCount(const Transform* half) {
    const auto& children = half->children();
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](const Transform* child) {
        return child->gameObject()->IsAlive();
    }));
}

}  // namespace

// Handles one hit in two stages: the marked halves drop their parts at once, and the new pivot is
// chosen 0.1 seconds later. Both minimums are read before either side breaks, since SetBreak
// clears its own side's marks and minimum.
Sequence CircleManager::FindMinIndex() {
    if (GameManager* game = GameManager::Instance) game->SetVibrate();
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Break);
    ShowFloatingText("OUCH!", false);
    LeftBreakMinIndex = MinIndex(LeftBreakObjects);
    RightBreakMinIndex = MinIndex(RightBreakObjects);
    if (LeftBreakMinIndex != 0) SetBreakLeft(LeftBreakMinIndex);
    if (RightBreakMinIndex != 0) SetBreakRight(RightBreakMinIndex);
    // A side held by the level's first pivot (Index 0) does not break; its marks would outlive the
    // parts the rebuild destroys, so every pass starts the next stretch with clean lists.
    LeftBreakObjects.clear();
    RightBreakObjects.clear();
    // The ring's parts are trigger bodies: the rebuild and its turn run on the physics steps.
    co_await WaitFixedSeconds(0.1f);
    FindNewMainPivotObject();
}

void CircleManager::SetBreakLeft(int leftMinimumIndex) {
    SetBreak(false, leftMinimumIndex);
}

void CircleManager::SetBreakRight(int rightMinimumIndex) {
    SetBreak(true, rightMinimumIndex);
}

void CircleManager::SetBreak(bool right, int minimumIndex) {
    // A broken ring is no longer full.
    if (!ComboActive && InstantiatedComboPrefab) {
        // The full-ring piece is kept while a combo runs and goes with the first break after it.
        Destroy(InstantiatedComboPrefab.Get());
        InstantiatedComboPrefab.Reset();
    }
    GameManager* game = GameManager::Instance;
    const Transform* half = (right ? RightCircleParent : LeftCircleParent).Get();
    int& count = right ? RightObjectsCount : LeftObjectsCount;
    for (const Ref<GameObject>& listed : right ? RightObjects : LeftObjects) {
        GameObject* part = listed.Get();
        // Parts dropped earlier stay in the list until the rebuild; they have left the half.
        if (!part || part->transform()->parent() != half) continue;
        const Circle* circle = part->GetComponent<Circle>();
        // Everything from the minimum outward falls, marked or not: in a half of 10 with a minimum
        // of 7, parts 7 to 10 drop and the count becomes 6. As the lists are filled in Index
        // order, the survivors stay at the front.
        if (!circle || circle->Index < minimumIndex) continue;
        StartSequence(this, CreateFakeCirclePartPrefab(part));
        part->SetActive(false);
        // Hiding is not enough: SurvivorCount counts the half's living children, so a dropped part
        // has to leave the parent to stop counting.
        part->transform()->SetParent(game ? game->TrashTransform.Get() : nullptr, true);
        --count;
    }
    (right ? RightBreakObjects : LeftBreakObjects).clear();
    (right ? RightBreakMinIndex : LeftBreakMinIndex) = 0;
}

// Stands in for a dropped part with a physics copy at the same place, which is pushed at random
// and dissolves as it falls, while the real part is hidden by SetBreak.
Sequence CircleManager::CreateFakeCirclePartPrefab(GameObject* tempBreakPart) {
    const int x = Random::Range(0, 150);
    const int y = Random::Range(0, 500);
    const int z = Random::Range(0, -700);
    if (!FakeCirclePartPrefab || !tempBreakPart || !tempBreakPart->IsAlive()) co_return;
    GameManager* game = GameManager::Instance;
    Transform* broken = tempBreakPart->transform();
    const Ref<GameObject> copy(Instantiate(*FakeCirclePartPrefab, broken->position(), broken->rotation()));
    if (auto* cutout = copy->GetComponent<AnimateCutout>()) {
        cutout->Value = 0.0f;
        TweenFloat(
            copy.Get(), [cutout] { return cutout->Value; }, [cutout](float v) { cutout->Value = v; }, 1.0f,
            CircleCollectAnimTime);
    }
    if (auto* body = copy->GetComponent<Rigidbody>())
        body->AddForce({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    if (game && game->TrashTransform.Get()) copy->transform()->SetParent(game->TrashTransform.Get(), true);
    co_await WaitFixedSeconds(1.0f);
    // The copy may have been destroyed during the wait, for example with its parent, so it is
    // fetched again through the Ref.
    if (GameObject* fallen = copy.Get()) fallen->SetActive(false);
}

// Evens out the halves after a break: it picks a part of the longer half as the pivot, turns the
// ring by that part's offset and shares the remaining parts between the sides. The total includes
// the pivot; when it is even, the spare part goes to the left.
void CircleManager::FindNewMainPivotObject() {
    const int left = SurvivorCount(LeftCircleParent);
    const int right = SurvivorCount(RightCircleParent);
    // Nothing is left to rebuild around: the current pivot stays, and the dropped parts leave the
    // lists, so later pickups are counted from the pivot and a re-balance never picks a dropped part.
    if (left == 0 && right == 0) {
        LeftObjects.clear();
        RightObjects.clear();
        return;
    }
    const int total = left + right + 1;
    const bool odd = total % 2 == 1;
    const int d = (left + right) / 2;
    const int h = total / 2;
    GameObject* pivot = nullptr;
    int finalLeft = odd ? d : h;
    int finalRight = odd ? d : h - 1;
    if (right > left) {
        // With one part on the right and none on the left the rule points past the survivor.
        const int p = std::min(odd ? right - d : right - h + 1, right - 1);
        pivot = RightObjects[p].Get();
        CalculatedAngle = -PartDegrees * static_cast<float>(p) - PartDegrees;
    } else if (right < left) {
        // With 8 parts left and 4 right, the total is 13 and d is 6, so p is 2: the left part with
        // Index 3 becomes the pivot, the turn is +3 PartDegrees, and both halves get 6.
        const int p = odd ? left - d : left - h;
        pivot = LeftObjects[p].Get();
        CalculatedAngle = PartDegrees * static_cast<float>(p) + PartDegrees;
    } else {
        // Equal halves keep their sizes and the ring does not turn; the first left part takes over
        // as pivot.
        pivot = LeftObjects[0].Get();
        CalculatedAngle = 0.0f;
        finalLeft = left;
        finalRight = left;
    }
    CurrentPivotGameObject.Reset(pivot);
    // The turn is the opposite of the pivot's offset from the old one: a right part with Index 4
    // stood at +4 PartDegrees and gives -4.
    FinalAngle = CircleParent->localEulerAngles() + Vector3(0.0f, 0.0f, CalculatedAngle);
    TweenLocalRotate(CircleParent.Get(), FinalAngle, 0.4f).SetUpdateFixed();
    CreateNewLists(finalLeft, finalRight);
}

void CircleManager::CreateNewLists(int finalLeftAmount, int finalRightAmount) {
    const GameManager* game = GameManager::Instance;
    // After a game over the ring is left as it broke, with no rebuild.
    if ((game && game->IsGameOver) || !CurrentPivotGameObject) return;
    // RebuildPart numbers and places parts from these counts, so they must start at zero.
    LeftObjectsCount = 0;
    RightObjectsCount = 0;
    // The first child is the old pivot. It has to be hidden before the new one takes that place,
    // which this line relies on at the next rebuild.
    if (MainCircleParent->childCount() > 0) MainCircleParent->GetChild(0)->gameObject()->SetActive(false);
    Transform* pivot = CurrentPivotGameObject->transform();
    // The new pivot still belongs to a half here; it must move out before the children of both
    // halves are destroyed, or it would go with them.
    pivot->SetParent(MainCircleParent.Get(), true);
    pivot->SetAsFirstSibling();
    DestroyChildren(LeftCircleParent.Get());
    DestroyChildren(RightCircleParent.Get());
    RightObjects.clear();
    LeftObjects.clear();
    // World angles, read after the move, so both halves line up with the pivot wherever the ring's
    // roll has brought it.
    const Vector3 pivotEuler = pivot->eulerAngles();
    for (int i = 0; i < finalLeftAmount; ++i)
        LeftObjects.emplace_back(RebuildPart(false, pivotEuler));
    for (int i = 0; i < finalRightAmount; ++i)
        RightObjects.emplace_back(RebuildPart(true, pivotEuler));
}

// Recreates one part of a half from the prefab, fully shown. It counts up first, as AddPart does,
// but places the part in world angles: the third left part lands 3 PartDegrees below the pivot's z
// angle. The caller adds it to the list.
GameObject* CircleManager::RebuildPart(bool right, const Vector3& pivotEuler) {
    int& count = right ? RightObjectsCount : LeftObjectsCount;
    ++count;
    GameObject* part = Instantiate(*CirclePartPrefab, (right ? RightCircleParent : LeftCircleParent).Get());
    if (auto* cutout = part->GetComponent<AnimateCutout>()) cutout->Value = 0.0f;
    if (Circle* circle = part->GetComponent<Circle>()) {
        circle->IsRight = right;
        circle->Index = count;
    }
    const float step = right ? PartDegrees : -PartDegrees;
    part->transform()->SetEulerAngles(pivotEuler + Vector3(0.0f, 0.0f, step * static_cast<float>(count)));
    return part;
}
