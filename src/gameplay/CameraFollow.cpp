/*
 * Moves the camera in two ways: the rig follows the runner along z each frame, and SetCameraPos
 * blends the camera itself to one of a fixed set of poses. The after-kick blend hands over to a
 * third mode: when its move ends it sets Complete, and from then on LateUpdate leaves the rig
 * where it is and eases the camera after the game manager's target. Awake must run before the
 * start pose is asked for, since it records that pose.
 */
#include "gameplay/CameraFollow.h"

#include "gameplay/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenEngine.h"

REGISTER_COMPONENT(CameraFollow, Field("CameraComboPosition", &CameraFollow::CameraComboPosition),
                   Field("CameraComboRotation", &CameraFollow::CameraComboRotation),
                   Field("CameraComboPositionTime", &CameraFollow::CameraComboPositionTime),
                   Field("CameraComboRotationTime", &CameraFollow::CameraComboRotationTime),
                   Field("CameraKickPosition", &CameraFollow::CameraKickPosition),
                   Field("CameraKickRotation", &CameraFollow::CameraKickRotation),
                   Field("CameraKickPositionTime", &CameraFollow::CameraKickPositionTime),
                   Field("CameraKickRotationTime", &CameraFollow::CameraKickRotationTime),
                   Field("KickPositionFOV", &CameraFollow::KickPositionFOV),
                   Field("CameraCircleFollowPosition", &CameraFollow::CameraCircleFollowPosition),
                   Field("CameraCircleFollowRotation", &CameraFollow::CameraCircleFollowRotation),
                   Field("CameraCircleFollowPositionTime", &CameraFollow::CameraCircleFollowPositionTime),
                   Field("CameraCircleFollowRotationTime", &CameraFollow::CameraCircleFollowRotationTime),
                   Field("CameraDizilmePosition", &CameraFollow::CameraDizilmePosition),
                   Field("CameraDizilmeRotation", &CameraFollow::CameraDizilmeRotation),
                   Field("CameraDizilmePositionTime", &CameraFollow::CameraDizilmePositionTime),
                   Field("CameraDizilmeRotationTime", &CameraFollow::CameraDizilmeRotationTime),
                   Field("CameraDizilmeFOV", &CameraFollow::CameraDizilmeFOV),
                   Field("CameraAfterKickPosition", &CameraFollow::CameraAfterKickPosition),
                   Field("CameraAfterKickRotation", &CameraFollow::CameraAfterKickRotation),
                   Field("CameraAfterKickPositionTime", &CameraFollow::CameraAfterKickPositionTime),
                   Field("CameraAfterKickRotationTime", &CameraFollow::CameraAfterKickRotationTime),
                   Field("CameraAfterKickFOV", &CameraFollow::CameraAfterKickFOV));

namespace {

// One row of the pose table. A null fieldOfView means the phase leaves the camera's current value
// alone.
struct Phase {
    Vector3 position;
    float positionTime;
    Vector3 rotation;
    float rotationTime;
    const float* fieldOfView;
};

}  // namespace

void CameraFollow::Awake() {
    Instance = this;
    if (Camera* camera = MainCamera()) {
        CameraStartPosition = camera->transform()->position();
        CameraStartRotation = camera->transform()->eulerAngles();
    }
}

void CameraFollow::OnDestroy() {
    // A newer rig may already have taken over Instance; clearing it unconditionally would drop
    // that one.
    if (Instance == this) Instance = nullptr;
}

Camera* CameraFollow::MainCamera() {
    if (!camera_) {
        // A camera under the rig is preferred over the scene's main one. If neither is found the
        // reference stays empty, so the next call searches again.
        Camera* own = gameObject()->GetComponentInChildren<Camera>(true);
        camera_.Reset(own ? own : Camera::main());
    }
    return camera_.Get();
}

void CameraFollow::SetCameraPos(int index) {
    static const float startFov = StartFieldOfView;
    // The order of the rows is the meaning of `index`, so a new phase goes at the end. The table
    // is rebuilt on each call and so picks up the current field values.
    const Phase phases[] = {
        {CameraComboPosition, CameraComboPositionTime, CameraComboRotation, CameraComboRotationTime, nullptr},
        {CameraStartPosition, CameraComboPositionTime, CameraStartRotation, CameraComboRotationTime,
         &startFov},
        {CameraKickPosition, CameraKickPositionTime, CameraKickRotation, CameraKickRotationTime,
         &KickPositionFOV},
        {CameraCircleFollowPosition, CameraCircleFollowPositionTime, CameraCircleFollowRotation,
         CameraCircleFollowRotationTime, nullptr},
        {CameraDizilmePosition, CameraDizilmePositionTime, CameraDizilmeRotation, CameraDizilmeRotationTime,
         &CameraDizilmeFOV},
        {CameraAfterKickPosition, CameraAfterKickPositionTime, CameraAfterKickRotation,
         CameraAfterKickRotationTime, &CameraAfterKickFOV},
    };
    // An index outside the table, such as -1 or 6, changes nothing.
    if (index < 0 || index >= static_cast<int>(std::size(phases))) return;
    Camera* camera = MainCamera();
    if (!camera) return;
    const Phase& phase = phases[index];
    Tween move = TweenLocalMove(camera->transform(), phase.position, phase.positionTime);
    TweenLocalRotate(camera->transform(), phase.rotation, phase.rotationTime);
    // The field of view jumps at once while the pose blends. Ring-follow after a kick therefore
    // keeps the kick's value.
    if (phase.fieldOfView) camera->fieldOfView = *phase.fieldOfView;
    // Tracking waits for the move to end, as LateUpdate would otherwise write the camera's
    // position while the tween does too. The rotation's end is not waited for.
    if (index == 5) move.OnComplete([this] { Complete = true; });
}

void CameraFollow::LateUpdate() {
    const GameManager* game = GameManager::Instance;
    if (Complete) {
        Camera* camera = MainCamera();
        GameObject* target = game ? game->CameraTargetObject : nullptr;
        // With no camera or target the frame is skipped, and the rig does not go back to following
        // the runner.
        if (!camera || !target) return;
        const Vector3 current = camera->transform()->position();
        // Only z is chased. A target at z 100 gives a goal of 93.
        const Vector3 goal{current.x, current.y, target->transform()->position().z - TrackDistance};
        // Covers a share of the remaining gap equal to the frame's seconds: with 10 m to go, a
        // 0.02 s frame moves 0.2 m. The clamp keeps a frame longer than a second from
        // overshooting.
        camera->transform()->SetPosition(glm::mix(current, goal, Mathf::Clamp01(Time::deltaTime)));
        return;
    }
    if (game && game->IsLevelStart && objectPlayer) {
        const Vector3 p = transform()->position();
        // The rig keeps its own x and y and takes just the runner's z: a runner at z 50 with
        // offset.z -6 puts it at 44.
        transform()->SetPosition({p.x, p.y, objectPlayer->position().z + offset.z});
    }
}
