#pragma once
// A perspective camera. Its transform gives the eye: +Z is the view direction, +Y up.
// The aspect ratio follows the screen (Screen::width / Screen::height).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Ray.h"

class Camera : public Component {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Distances of the clip planes from the eye, metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 300.0f;
    /// Cleared to when no sky material is set (RenderSettings::skybox).
    Color backgroundColor{0.58f, 0.78f, 0.98f, 1.0f};

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();

    float aspect() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    /// Screen pixels (x right, y up from the bottom-left) and z = depth in front of the eye, metres.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at screen pixel (x, y) and depth z metres in front of the eye.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near plane through screen pixel (x, y).
    Ray ScreenPointToRay(const Vector2& pixels) const;
    Ray ScreenPointToRay(const Vector3& pixels) const { return ScreenPointToRay(Vector2(pixels)); }

    void OnEnable() override;
    void OnDisable() override;
};
