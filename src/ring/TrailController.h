#pragma once
// The contact trails that show where the ring runs on a special stretch: on the
// left or right side, on both edges of an empty centre, or on two sticks. The
// controller follows the runner and switches one set of trails on at a time.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;

/// Which trails show: where the ring runs on a special stretch.
namespace TrailState {
inline constexpr int Off = 0;
inline constexpr int LeftSide = 1;
inline constexpr int RightSide = 2;
inline constexpr int MiddleEdges = 3;
inline constexpr int Sticks = 4;
}  // namespace TrailState

class TrailController : public Component {
public:
    static inline TrailController* Instance = nullptr;

    /// Metres ahead of the followed object the trails sit.
    static constexpr float Lead = 1.2f;

    /// The object the trails follow.
    Ref<GameObject> Parent;
    /// Trails of the ring running on the right or the left side.
    Ref<GameObject> RightTrail;
    Ref<GameObject> LeftTrail;
    /// Trails of the ring running on both edges of an empty centre.
    Ref<GameObject> RightMiddleTrail;
    Ref<GameObject> LeftMiddleTrail;
    /// Trails of the ring running on two sticks.
    Ref<GameObject> RightStickTrail;
    Ref<GameObject> LeftStickTrail;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// Shows the trails of a TrailState (Off hides them all); other values change nothing.
    void SetTrailStatus(int whichStatus);
    /// The trail state last set, for readers that want to know where the ring runs.
    int TrailStatus() const { return status_; }

private:
    int status_ = 0;
};
