#include "platform/physics/PoseFollower.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/BulletMath.h"

void PoseFollower::Follow(btCollisionObject& object, const Vector3& position, const Quaternion& rotation) {
    if (!known_ || position != position_ || rotation != rotation_) {
        position_ = position;
        rotation_ = rotation;
        known_ = true;
        stillSteps_ = 0;
        object.setWorldTransform(BulletMath::ToBt(position, rotation));
        object.forceActivationState(ACTIVE_TAG);
        return;
    }
    // One more awake step after the last move lets a kinematic body's velocity fall back to zero.
    if (stillSteps_ < 2 && ++stillSteps_ == 2) object.forceActivationState(ISLAND_SLEEPING);
}
