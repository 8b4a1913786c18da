/*
 * Numbers the placed parts of two ring halves once, on first enable, and derives each part's share
 * of the circle from how many there are. A break then runs in a fixed order: hide the parts at or
 * past an index, lower that half's count, turn the ring by half the lost arc and pick a pivot from
 * the opposite half. A break does not derive the arc again, so its turn uses the value from the
 * last reading.
 */
#include "rigs/NewTest.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenEngine.h"
#include "ring/Circle.h"

DESIGNER_STRUCT(NewTest::Ring, Field("MainTransform", &NewTest::Ring::MainTransform),
                Field("RightTransform", &NewTest::Ring::RightTransform),
                Field("LeftTransform", &NewTest::Ring::LeftTransform));

REGISTER_COMPONENT(NewTest, Field("ring", &NewTest::ring), Method("SetBreakRight", &NewTest::SetBreakRight),
                   Method("SetBreakLeft", &NewTest::SetBreakLeft));

void NewTest::OnEnable() {
    // Enabling the object again must not renumber the parts or clear their IsBreak marks.
    if (configured_) return;
    configured_ = true;
    Configure();
}

void NewTest::ReadHalf(Transform* parent, bool right, std::vector<Ref<GameObject>>& parts) {
    if (!parent) return;
    int index = 0;
    for (Transform* child : parent->children()) {
        if (Circle* circle = child->gameObject()->GetComponent<Circle>()) {
            // Only children with a Circle take a number, from 1; the others are still listed and
            // count toward the arc.
            circle->Index = ++index;
            circle->IsRight = right;
            circle->IsBreak = false;
        }
        parts.push_back(child->gameObject());
    }
}

void NewTest::Configure() {
    ring.Main.clear();
    ring.Right.clear();
    ring.Left.clear();
    if (ring.MainTransform) {
        for (Transform* child : ring.MainTransform->children())
            ring.Main.push_back(child->gameObject());
    }
    ReadHalf(ring.RightTransform, true, ring.Right);
    ReadHalf(ring.LeftTransform, false, ring.Left);
    ITEMCountRight = static_cast<int>(ring.Right.size());
    ITEMCountLeft = static_cast<int>(ring.Left.size());
    ITEMCount = static_cast<float>(ITEMCountRight + ITEMCountLeft);
    if (!ring.Main.empty() && ring.Main[0]) ring.Main[0]->SetActive(true);
    if (ring.Main.size() > 1 && ring.Main[1]) ring.Main[1]->SetActive(false);
    // The centre takes two shares: 9 parts a side give 18 + 2 = 20 and an arc of 18 degrees. This
    // also keeps the division below from meeting zero when no parts are placed.
    ITEMCount += 2.0f;
    angle = 360.0f / ITEMCount;
}

void NewTest::SetBreakRight(int index) {
    SetBreak(true, index);
}

void NewTest::SetBreakLeft(int index) {
    SetBreak(false, index);
}

void NewTest::SetBreak(bool right, int index) {
    int broken = 0;
    for (const Ref<GameObject>& part : right ? ring.Right : ring.Left) {
        const Circle* circle = part ? part->GetComponent<Circle>() : nullptr;
        if (!circle || circle->Index < index) continue;
        part->SetActive(false);
        ++broken;
    }
    (right ? ITEMCountRight : ITEMCountLeft) -= broken;
    CircleAnim(right, broken);
    SetNewPivotObject(right, broken);
}

void NewTest::CircleAnim(bool isRight, int breakCount) {
    if ((isRight ? ITEMCountRight : ITEMCountLeft) < 0) return;
    const float half = angle * static_cast<float>(breakCount) / 2.0f;
    float targetZ = transform()->eulerAngles().z + (isRight ? half : -half);
    // With an arc of 18 degrees, 3 parts broken on the right turn the ring by 27 degrees plus 4.5
    // for the odd count.
    if (breakCount % 2 == 1) targetZ += angle / 4.0f;
    const Vector3 local = transform()->localEulerAngles();
    TweenLocalRotate(transform(), {local.x, local.y, targetZ}, TurnSeconds);
}

void NewTest::SetNewPivotObject(bool isRight, int breakAmount) {
    const std::vector<Ref<GameObject>>& other = isRight ? ring.Left : ring.Right;
    // Whole-number halving: 3 broken parts give position 1, the second part of the opposite list.
    const int position = breakAmount / 2;
    // An entry past the other half's list names no part: the current pivot stays.
    if (ring.Main.empty() || position >= static_cast<int>(other.size())) return;
    ring.Main[0] = other[position];
}
