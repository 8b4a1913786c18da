#pragma once
// The camera rig: keeps level with the runner along the road, blends the main
// camera between six phase poses, and after the kick drifts after the foremost part.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Camera;
class Transform;

class CameraFollow : public Component {
public:
    static inline CameraFollow* Instance = nullptr;
    static constexpr float StartFieldOfView = 58.0f;
    /// Distance the camera keeps behind the tracked part after the kick, metres.
    static constexpr float TrackDistance = 7.0f;

    Ref<Transform> objectPlayer;
    /// Rig position minus the followed object's position.
    Vector3 offset{0.0f};
    /// The main camera's world pose when the rig was created; the start phase's local targets.
    Vector3 CameraStartPosition{0.0f};
    Vector3 CameraStartRotation{0.0f};
    Vector3 CameraComboPosition{0.0f};
    Vector3 CameraComboRotation{0.0f};
    /// Blend seconds of the combo pose, also used by the start pose.
    float CameraComboPositionTime = 0.6f;
    float CameraComboRotationTime = 0.6f;
    Vector3 CameraKickPosition{0.0f};
    Vector3 CameraKickRotation{0.0f};
    float CameraKickPositionTime = 0.6f;
    float CameraKickRotationTime = 0.6f;
    float KickPositionFOV = 60.0f;
    Vector3 CameraCircleFollowPosition{0.0f};
    Vector3 CameraCircleFollowRotation{0.0f};
    float CameraCircleFollowPositionTime = 0.6f;
    float CameraCircleFollowRotationTime = 0.6f;
    /// The stacking pose at the finish.
    Vector3 CameraDizilmePosition{0.0f};
    Vector3 CameraDizilmeRotation{0.0f};
    float CameraDizilmePositionTime = 0.6f;
    float CameraDizilmeRotationTime = 0.6f;
    float CameraDizilmeFOV = 60.0f;
    Vector3 CameraAfterKickPosition{0.0f};
    Vector3 CameraAfterKickRotation{0.0f};
    float CameraAfterKickPositionTime = 0.6f;
    float CameraAfterKickRotationTime = 0.6f;
    float CameraAfterKickFOV = 60.0f;
    /// The camera tracks the flying parts.
    bool Complete = false;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    /// Blends the camera to phase 0 combo, 1 start, 2 kick, 3 ring-follow, 4 stacking or 5 after-kick.
    void SetCameraPos(int index);

private:
    /// The rig's camera, looked up once: the rig asks for it every frame while it tracks the parts.
    Camera* MainCamera();

    Ref<Camera> camera_;
};
