/*
 * Converts between world space and screen pixels for a perspective eye, and keeps the list of
 * enabled cameras from which main() picks. The view matrix comes from the transform and the
 * projection from the clip planes and screen size. WorldToScreenPoint applies both, while
 * ScreenPointToRay inverts their product and ScreenToWorldPoint builds on that ray.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderList.h"

REGISTER_COMPONENT(Camera, Field("fieldOfView", &Camera::fieldOfView),
                   Field("nearClipPlane", &Camera::nearClipPlane),
                   Field("farClipPlane", &Camera::farClipPlane),
                   Field("backgroundColor", &Camera::backgroundColor));

Camera* Camera::main() {
    const auto& cameras = RenderList<Camera>::items();
    for (Camera* camera : cameras)
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    RenderList<Camera>::Add(this);
}

void Camera::OnDisable() {
    RenderList<Camera>::Remove(this);
}

float Camera::aspect() const {
    // A screen without height counts as square, which avoids a division by zero.
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    // The eye's rigid pose inverted; scale on the camera's object is ignored.
    Matrix4 rotation = glm::mat4_cast(glm::conjugate(transform()->rotation()));
    // glm::translate multiplies on the right, so a point is first moved relative to the eye and
    // then turned.
    return glm::translate(rotation, -transform()->position());
}

Matrix4 Camera::projectionMatrix() const {
    // The projection divides by the distance between the planes and needs a positive near plane,
    // so both are forced into a valid order.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * eye;
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    Vector2 ndc(clip.x / w, clip.y / w);
    // NDC runs from -1 to 1, so x = 0 on a 1920 pixel wide screen lands on 960. A negative z tells
    // the caller that the point is behind the eye.
    return Vector3((ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width),
                   (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height), eye.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray ray = ScreenPointToRay(Vector2(screen));
    // The ray leaves the near plane; move along it until the eye depth is screen.z.
    Vector3 forward = transform()->forward();
    float along = glm::dot(ray.direction, forward);
    float startDepth = glm::dot(ray.origin - transform()->position(), forward);
    // Depth is measured along the view direction, but the ray may slant. For depth 10, a start at
    // 0.3 and along = 0.5, the ray must run 9.7 / 0.5 = 19.4.
    return ray.GetPoint(along > 1e-6f ? (screen.z - startDepth) / along : 0.0f);
}

Ray Camera::ScreenPointToRay(const Vector2& pixels) const {
    Vector2 ndc(pixels.x / std::max(Screen::width, 1) * 2.0f - 1.0f,
                pixels.y / std::max(Screen::height, 1) * 2.0f - 1.0f);
    Matrix4 inverse = glm::inverse(viewProjectionMatrix());
    // In OpenGL's clip range z = -1 is the near plane and z = 1 the far one.
    Vector4 nearPoint = inverse * Vector4(ndc, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(ndc, 1.0f, 1.0f);
    Vector3 origin = Vector3(nearPoint) / nearPoint.w;
    Vector3 end = Vector3(farPoint) / farPoint.w;
    return Ray{origin, glm::normalize(end - origin)};
}
