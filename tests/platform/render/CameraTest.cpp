/*
 * Checks the camera's conversions between world, screen and ray, and how the main camera is
 * chosen. The fixture puts one tagged camera, moved and turned, in front of a 720 x 1280 screen.
 * The conversions are tested by going there and back and by points whose pixel is known in
 * advance.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace {

class CameraMath : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen size is static state that the projection depends on, so it is set afresh for each
        // test; the pixel values below assume it.
        Screen::width = 720;
        Screen::height = 1280;
        GameObject* object = scene_.CreateGameObject("Main Camera");
        object->tag = "MainCamera";
        object->transform()->SetPosition(Vector3(1.0f, 4.0f, -9.0f));
        object->transform()->SetEulerAngles(Vector3(15.0f, 20.0f, 0.0f));
        camera_ = object->AddComponent<Camera>();
    }
    Scene scene_;
    Camera* camera_ = nullptr;
};

}  // namespace

TEST_F(CameraMath, WorldToScreenPointRoundTripsThroughScreenPointToRay) {
    const Vector3 points[] = {{1.0f, 4.0f, 10.0f},  {0.0f, 0.0f, 0.0f}, {-3.0f, 1.0f, 5.0f},
                              {6.0f, -2.0f, 40.0f}, {2.0f, 8.0f, 2.0f}, {-20.0f, 0.0f, 120.0f}};
    for (const Vector3& world : points) {
        Vector3 screen = camera_->WorldToScreenPoint(world);
        Vector3 eyeSpace = Vector3(camera_->worldToCameraMatrix() * Vector4(world, 1.0f));
        EXPECT_NEAR(screen.z, eyeSpace.z, 1e-3f) << "z is the depth in front of the eye";
        // The ray gets just x and y, so it can fix a direction but not a distance.
        // ScreenToWorldPoint further down also gets the depth in z and must return the point
        // itself.
        Ray ray = camera_->ScreenPointToRay(Vector2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The point lies on the ray, ahead of its origin.
        Vector3 toPoint = world - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        // Subtracting the part along the ray leaves the sideways miss. The allowance grows with
        // distance, since a small angular error does too: 0.02 m at 10 m.
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 2e-3f * along)
            << world.x << "," << world.z;
        Vector3 back = camera_->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 2e-3f * screen.z);
    }
}

TEST_F(CameraMath, ScreenCentreLooksAlongTheCameraForwardAndYGrowsUpward) {
    Ray centre = camera_->ScreenPointToRay(Vector2(360.0f, 640.0f));
    EXPECT_NEAR(glm::dot(centre.direction, camera_->transform()->forward()), 1.0f, 1e-5f);
    // A point on the view axis projects to the centre (360, 640), so a shift along up or right
    // shows the sign of each screen axis by itself.
    Vector3 p = camera_->transform()->position() + camera_->transform()->forward() * 10.0f;
    Vector3 above = camera_->WorldToScreenPoint(p + camera_->transform()->up());
    Vector3 right = camera_->WorldToScreenPoint(p + camera_->transform()->right());
    EXPECT_GT(above.y, 640.0f);
    EXPECT_NEAR(above.x, 360.0f, 0.5f);
    EXPECT_GT(right.x, 360.0f);
    // Vertical field of view: a point at the top edge is fieldOfView/2 above the axis.
    float halfHeight = 10.0f * std::tan(camera_->fieldOfView * 0.5f * Mathf::Deg2Rad);
    EXPECT_NEAR(camera_->WorldToScreenPoint(p + camera_->transform()->up() * halfHeight).y, 1280.0f, 0.5f);
}

// Removes one reason after another for choosing a camera: first the tag, then the first camera's
// enabled state, then the second's, until no camera qualifies and the result is null.
TEST_F(CameraMath, MainPrefersTheMainCameraTagThenTheFirstEnabled) {
    GameObject* other = scene_.CreateGameObject("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera_);
    camera_->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), camera_) << "first enabled camera";
    camera_->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
