#pragma once
// Keeps a Bullet object that follows its transform (a trigger, a static collider,
// a kinematic body) at the transform's pose. It moves the object only when the
// pose changed and lets an object that has not moved for two steps sleep, so that
// Bullet neither refreshes its bounding box nor re-tests its pairs with other
// sleeping objects; those pairs keep their last contacts, which are still true.

#include "platform/core/Math.h"

class btCollisionObject;

class PoseFollower {
public:
    /// Puts `object` at the pose, waking it when the pose changed since the last call.
    void Follow(btCollisionObject& object, const Vector3& position, const Quaternion& rotation);
    /// Forgets the last pose: the next Follow moves and wakes the object.
    void Reset() { known_ = false; }

private:
    Vector3 position_{0.0f};
    Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool known_ = false;
    int stillSteps_ = 0;
};
