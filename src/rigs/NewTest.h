#pragma once
// Rig B of the ring: a hand-placed ring whose arc per part follows from how many parts it has.
// A break hides the parts from an index outward, turns the ring by half the broken arc and takes
// the pivot from the other half.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Transform;

class NewTest : public Component {
public:
    struct Ring {
        Ref<Transform> MainTransform;
        Ref<Transform> RightTransform;
        Ref<Transform> LeftTransform;
        std::vector<Ref<GameObject>> Main;
        std::vector<Ref<GameObject>> Right;
        std::vector<Ref<GameObject>> Left;
    };

    /// Seconds of the turn after a break.
    static constexpr float TurnSeconds = 0.2f;

    Ring ring;
    /// Degrees of arc per part.
    float angle = 0.0f;
    /// Parts in the ring, counting two for the centre.
    float ITEMCount = 0.0f;
    int ITEMCountRight = 0;
    int ITEMCountLeft = 0;
    int LeftIndexCounter = 0;
    int RightIndexCounter = 0;

    void OnEnable() override;

    /// Reads the placed parts, numbers each half outward and derives the arc per part.
    void Configure();
    /// Hide the right / left parts from `index` outward.
    void SetBreakRight(int index);
    void SetBreakLeft(int index);
    /// Turns the ring by half the arc of `breakCount` parts toward the broken side.
    void CircleAnim(bool isRight, int breakCount);
    /// The pivot becomes the other half's part in the middle of the broken span.
    void SetNewPivotObject(bool isRight, int breakAmount);

private:
    void SetBreak(bool right, int index);
    static void ReadHalf(Transform* parent, bool right, std::vector<Ref<GameObject>>& parts);

    bool configured_ = false;
};
