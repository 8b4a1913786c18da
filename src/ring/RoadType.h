#pragma once
// A special stretch of road: a trigger laid along it that tells the ring which
// lean the stretch needs (only the left or right half of the road, two sticks,
// the two edges around an empty centre, or a quarter of the road on one side).
// While the ring is inside, its RoadType holds the stretch's kind; leaving the
// stretch before a failure restores the plain road.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CircleManager;

/// The road kinds a ring's RoadType field holds: the plain road, and the stretch a RoadType lays.
namespace RoadKind {
inline constexpr int Plain = 1;
inline constexpr int LeftHalf = 2;
inline constexpr int RightHalf = 3;
inline constexpr int DoubleStick = 4;
inline constexpr int CenterEmpty = 5;
inline constexpr int RightQuarter = 6;
inline constexpr int LeftQuarter = 7;
}  // namespace RoadKind

class RoadType : public Component {
public:
    /// The section's kind; one flag per section, the first set one in this order wins.
    bool LeftHalfWay = false;
    bool RightHalfWay = false;
    bool DoubleStickWay = false;
    bool CenterEmptyWay = false;
    bool RightQuarterWay = false;
    bool LeftQuarterWay = false;
    /// The ring that last entered; used when it leaves.
    Ref<CircleManager> circleManager;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    /// The ring's own collider, on the object with the CircleManager.
    bool HearsTrigger(const Collider& other) const override;

    /// The road kind the flags give (RoadKind), or RoadKind::Plain when no flag is set.
    int Kind() const;
    /// Wraps an angle into [0, 360], as the ring does.
    static float NormalizeAngle(float angle);

private:
    void Enter(Collider* other);
};
