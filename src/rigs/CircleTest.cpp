/*
 * Builds a ring in two halves around a pivot and breaks it from a given Index outward. Collecting
 * appends parts to both halves. A break destroys the outer parts of one half, takes a pivot from
 * the other half's list, rebuilds both halves around it and turns the rig. These steps share the
 * lists, the counts and the current pivot, so the pivot has to be picked before the rebuild clears
 * the lists. The lists are filled from the pivot outward, so position p holds the part with Index
 * p + 1.
 */
#include "rigs/CircleTest.h"

#include <algorithm>

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sequence/SequenceRunner.h"
#include "ring/AnimateCutout.h"
#include "ring/Circle.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(CircleTest, Field("CirclePartPrefab", &CircleTest::CirclePartPrefab),
                   Field("RightCircleParent", &CircleTest::RightCircleParent),
                   Field("LeftCircleParent", &CircleTest::LeftCircleParent),
                   Field("MainCircleParent", &CircleTest::MainCircleParent),
                   Method("CollectObjects", &CircleTest::CollectObjects),
                   Method("SetLeftBreakButton", &CircleTest::SetLeftBreakButton),
                   Method("SetRightBreakButton", &CircleTest::SetRightBreakButton));

void CircleTest::Awake() {
    Instance = this;
}

// Takes the part placed in the scene as the first pivot; with no child under MainCircleParent the
// pivot stays unset and PivotAngle gives 0.
void CircleTest::Start() {
    if (MainCircleParent && MainCircleParent->childCount() > 0)
        CurrentPivotGameObject = MainCircleParent->GetChild(0)->gameObject();
}

void CircleTest::OnDestroy() {
    // The check keeps a rig that has since taken over Instance from being cleared by the end of an
    // older one.
    if (Instance == this) Instance = nullptr;
}

float CircleTest::PivotAngle() const {
    return CurrentPivotGameObject ? CurrentPivotGameObject->transform()->localEulerAngles().z : 0.0f;
}

void CircleTest::CollectObjects(int amount) {
    const float pivotAngle = PivotAngle();
    for (int i = 0; i < amount; ++i) {
        // The counts go up first because they become the Index of the new parts, so numbering
        // starts at 1 and carries on from the last part.
        ++RightObjectsCount;
        ++LeftObjectsCount;
        AddPart(true, RightObjectsCount, pivotAngle);
        AddPart(false, LeftObjectsCount, pivotAngle);
        // The test follows a whole pair, so from an empty rig it first holds after 29 pairs, at 58
        // parts, and the halves stay equal.
        if (LeftObjectsCount + RightObjectsCount > MaxTotalCount) return;
    }
}

void CircleTest::AddPart(bool right, int index, float pivotAngle) {
    if (!CirclePartPrefab) return;
    GameObject* part = Instantiate(*CirclePartPrefab, right ? RightCircleParent : LeftCircleParent);
    if (Circle* circle = part->GetComponent<Circle>()) {
        circle->IsRight = right;
        circle->Index = index;
    }
    // Right parts step up from the pivot's angle and left parts step down: Index 3 on the left
    // lies three PartDegrees below it.
    const float step = right ? CircleManager::PartDegrees : -CircleManager::PartDegrees;
    part->transform()->SetLocalEulerAngles({0.0f, 0.0f, pivotAngle + step * static_cast<float>(index)});
    // The rig has no dissolve: a part is fully shown from the start.
    if (auto* cutout = part->GetComponent<AnimateCutout>()) cutout->Value = 0.0f;
    (right ? RightObjects : LeftObjects).push_back(part);
}

void CircleTest::SetLeftBreakButton(int leftIndex) {
    StartSequence(this, SetBreakLeft(leftIndex));
}

void CircleTest::SetRightBreakButton(int rightIndex) {
    StartSequence(this, SetBreakRight(rightIndex));
}

Sequence CircleTest::SetBreakLeft(int leftMinimumIndex) {
    return SetBreak(false, leftMinimumIndex);
}

Sequence CircleTest::SetBreakRight(int rightMinimumIndex) {
    return SetBreak(true, rightMinimumIndex);
}

// Destroys the parts of one half with Index at or above the minimum and counts the rest. With
// Index 1 to 8 and a minimum of 6, three parts go and the half's count becomes 5, from which the
// rebuild works out the new halves.
Sequence CircleTest::SetBreak(bool right, int minimumIndex) {
    int broken = 0;
    int kept = 0;
    for (const Ref<GameObject>& part : right ? RightObjects : LeftObjects) {
        const Circle* circle = part ? part->GetComponent<Circle>() : nullptr;
        if (!circle) continue;
        if (circle->Index >= minimumIndex) {
            Destroy(part.Get());
            ++broken;
        } else {
            ++kept;
        }
    }
    (right ? RightBreakCounter : LeftBreakCounter) += broken;
    (right ? RightObjectsCount : LeftObjectsCount) = kept;
    // The pivot search reads the other half's list, the rebuild clears that list and measures from
    // the new pivot, and the turn reads the new pivot's Index, so these three calls depend on this
    // order.
    StartSequence(this, FindNewPivotGameObject(right, broken));
    StartSequence(this, CreateNewListsAfterBreak());
    CircleRotateAnim(right, broken);
    co_await NextFrame();
}

Sequence CircleTest::FindNewPivotGameObject(bool isRight, int breakAmount) {
    // After a right break the pivot comes from the left half, after a left break from the right.
    const std::vector<Ref<GameObject>>& other = isRight ? LeftObjects : RightObjects;
    // Gives a list position, not an Index. Five parts off the right give 2 + 1 = 3, the left part
    // with Index 4; five off the left give 2 - 1 = 1, the right part with Index 2.
    const int position = isRight ? breakAmount / 2 + breakAmount % 2 : breakAmount / 2 - 1;
    // A position outside the other half (a single part off the left, or a short half) names no
    // part: the current pivot stays.
    GameObject* pivot =
        position >= 0 && position < static_cast<int>(other.size()) ? other[position].Get() : nullptr;
    if (pivot && MainCircleParent) {
        if (MainCircleParent->childCount() > 0) Destroy(MainCircleParent->GetChild(0)->gameObject());
        // Moving the pivot out of its half keeps it from the rebuild, which destroys the children
        // of both halves. As first sibling it is the one GetChild(0) finds at the next break,
        // ahead of the old pivot that is being destroyed.
        pivot->transform()->SetParent(MainCircleParent);
        pivot->transform()->SetAsFirstSibling();
        CurrentPivotGameObject = pivot;
        if (auto* renderer = pivot->GetComponent<MeshRenderer>(); renderer && renderer->material())
            renderer->material()->SetColor("_Color", Color(1.0f));
    }
    co_await NextFrame();
}

// A left part with Index 3 was placed three steps below the old pivot, so after a right break the
// rig turns up by three steps to cancel that; a left break mirrors the sign. A pivot without a
// Circle gives no turn.
void CircleTest::CircleRotateAnim(bool isRight, int /*breakCount*/) {
    const Circle* pivot = CurrentPivotGameObject ? CurrentPivotGameObject->GetComponent<Circle>() : nullptr;
    const float turn = CircleManager::PartDegrees * static_cast<float>(pivot ? pivot->Index : 0);
    transform()->Rotate({0.0f, 0.0f, isRight ? turn : -turn});
}

Sequence CircleTest::CreateNewListsAfterBreak() {
    for (Transform* parent : {RightCircleParent.Get(), LeftCircleParent.Get()}) {
        if (!parent) continue;
        // Destroyed objects stay children until the frame ends, so the loop does not change the
        // list it walks.
        for (Transform* child : parent->children())
            Destroy(child->gameObject());
    }
    RightObjects.clear();
    LeftObjects.clear();
    const float pivotAngle = PivotAngle();
    // The total includes the pivot, and an odd part goes to the left. With 6 left and 3 right it
    // is 10, giving 11 / 2 - 1 = 4 right and 5 left; with 4 and 4 it is 9, giving 4 and 4.
    const int total = LeftObjectsCount + RightObjectsCount + 1;
    const int rightCount = (total + 1) / 2 - 1;
    const int leftCount = total / 2;
    for (int index = 1; index <= rightCount; ++index)
        AddPart(true, index, pivotAngle);
    for (int index = 1; index <= leftCount; ++index)
        AddPart(false, index, pivotAngle);
    // AddPart does not touch the counts, so they are set here for the next pickup to number on
    // from.
    RightObjectsCount = rightCount;
    LeftObjectsCount = leftCount;
    co_await NextFrame();
}
