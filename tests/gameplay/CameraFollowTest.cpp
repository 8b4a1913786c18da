/*
 * Drives the camera rig through the fixture's scene and checks where the rig and its camera end
 * up. Each test calls StartGame first, then starts a run, picks a phase with SetCameraPos or sets
 * a target object, and steps frames before it compares. The rig's own position and the camera's
 * position are checked apart, since following the runner moves the first and blending between
 * phases the second.
 */
#include "gameplay/GameFixture.h"

namespace {

class CameraFollowTest : public GameFixture {};

}  // namespace

TEST_F(CameraFollowTest, RigFollowsTheRunnerAlongTheRoadOnlyDuringARun) {
    StartGame();
    runner->transform()->SetPosition({0.0f, 3.546454f, 10.0f});
    Frames(1);
    // The runner already stands at z 10, but without a run the rig has to stay at 0.
    EXPECT_EQ(rig->transform()->position().z, 0.0f);
    game->StartRun();
    Frames(20);
    const Vector3 r = runner->transform()->position();
    EXPECT_NEAR(rig->transform()->position().z, r.z + rig->offset.z, 1e-4f);
    EXPECT_EQ(rig->transform()->position().x, 0.0f);
    EXPECT_EQ(rig->transform()->position().y, 0.0f);
}

TEST_F(CameraFollowTest, PhasesBlendTheCameraAndSetTheirFieldOfView) {
    StartGame();
    struct Case {
        int index;
        Vector3 position;
        float fov;
    };
    const Case cases[] = {{3, rig->CameraCircleFollowPosition, 44.0f},
                          {0, rig->CameraComboPosition, 44.0f},
                          {1, rig->CameraStartPosition, CameraFollow::StartFieldOfView}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Put back for each case, so that a field of view left by the case before cannot decide
        // the result.
        camera->fieldOfView = 44.0f;
        rig->SetCameraPos(c.index);
        Frames(90);
        EXPECT_LT(Vec3::Distance(camera->transform()->localPosition(), c.position), 1e-3f);
        EXPECT_EQ(camera->fieldOfView, c.fov);
    }
    const Vector3 before = camera->transform()->localPosition();
    // Neither index belongs to a phase, so no blend may begin, even over the next 30 frames.
    rig->SetCameraPos(7);
    rig->SetCameraPos(-1);
    Frames(30);
    EXPECT_EQ(camera->transform()->localPosition(), before);
}

TEST_F(CameraFollowTest, AfterKickBlendCompletesAndTheCameraDriftsAfterThePart) {
    StartGame();
    GameObject* part = MakeObject("Flying", nullptr);
    part->transform()->SetPosition({0.0f, 1.0f, 40.0f});
    game->CameraTargetObject = part;
    rig->SetCameraPos(5);
    // The fixture sets this blend to 0.5 s; it has to be unfinished after 20 frames and finished
    // after 40.
    Frames(20);
    EXPECT_FALSE(rig->Complete);
    Frames(20);
    ASSERT_TRUE(rig->Complete);
    EXPECT_EQ(camera->fieldOfView, rig->CameraAfterKickFOV);

    // Each frame closes the scaled frame time's fraction of the gap to 7 m behind the part.
    const float before = camera->transform()->position().z;
    Frames(1, 0.1f);
    const float goal = 40.0f - CameraFollow::TrackDistance;
    EXPECT_NEAR(camera->transform()->position().z, before + (goal - before) * 0.1f, 1e-3f);
    // A frame of a whole second lands on the goal.
    Time::timeScale = 3.0f;
    // A third of a second at time scale 3 is one scaled second, so the whole gap closes.
    Frames(1, 1.0f / 3.0f);
    EXPECT_NEAR(camera->transform()->position().z, goal, 1e-4f);
}
