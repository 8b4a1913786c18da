/*
 * Checks how many particles and trail points exist over time and what geometry they turn into.
 * Particle systems are stepped either directly with Emit and Simulate or through the frame loop,
 * which also runs their start and play-on-awake behaviour; trails always go through the loop. Time
 * advances in fixed steps, so the expected counts can be worked out by hand. BuildGeometry is
 * given an eye position and axes directly, without a camera or a drawn frame.
 */
#include <gtest/gtest.h>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/TrailRenderer.h"

namespace {

// Members are built in the order they are declared and destroyed in reverse: the engine comes
// before the scene, and the loop, which is given the scene, comes last. Reordering them would
// break this.
class Effects : public ::testing::Test {
protected:
    FreshEngine engine_;

    // Starts with no steady emission and a lifetime of exactly one second, so particles come only
    // from bursts or Emit unless a test sets a rate.
    ParticleSystem* AddParticles(bool playOnAwake = false) {
        auto* p = scene_.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->emissionRate = 0.0f;
        p->startLifetime = {1.0f, 1.0f};
        return p;
    }

    Scene scene_;
    FrameLoop loop_{scene_};
};

}  // namespace

TEST_F(Effects, PlayEmitsTheBurstAndQualityCapsTheCount) {
    struct Case {
        int quality, burst, max, expected;
    };
    // At High the count is the smaller of burst and maximum: 30 of 100, then 20 of 20. At Low the
    // maximum of 20 comes down to 10.
    for (const Case& c : {Case{QualitySettings::High, 30, 100, 30}, Case{QualitySettings::High, 30, 20, 20},
                          Case{QualitySettings::Low, 30, 20, 10}}) {
        QualitySettings::SetQualityLevel(c.quality);
        ParticleSystem* p = AddParticles();
        p->burstCount = c.burst;
        p->maxParticles = c.max;
        p->Play();
        EXPECT_EQ(p->particleCount(), c.expected) << "quality " << c.quality << " max " << c.max;
    }
}

TEST_F(Effects, ParticlesAgeOutMoveAndFall) {
    ParticleSystem* p = AddParticles();
    p->gravityModifier = 1.0f;
    p->startSpeed = {0.0f, 0.0f};
    p->startLifetime = {0.5f, 0.5f};
    p->Emit(5);
    p->Simulate(0.25f);
    ASSERT_EQ(p->particleCount(), 5);
    // With gravity near 9.8, a quarter of a second from rest gives about -2.45, which is past the
    // -2 limit.
    for (const auto& particle : p->particles())
        EXPECT_LT(particle.velocity.y, -2.0f) << "gravity pulls down";
    // Brings the age to 0.55 s, just over the lifetime.
    p->Simulate(0.3f);
    EXPECT_EQ(p->particleCount(), 0) << "all outlived their 0.5 s";
}

TEST_F(Effects, EmissionRateAndLoopingFollowTheCycle) {
    ParticleSystem* p = AddParticles(true);
    p->emissionRate = 20.0f;
    p->burstCount = 4;
    p->looping = false;
    p->duration = 0.5f;
    // Ten seconds outlasts the whole test, so no particle dies and the count shows purely what was
    // emitted.
    p->startLifetime = {10.0f, 10.0f};
    loop_.Frame(1.0f / 60.0f);  // Start: playOnAwake fires the first burst
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 4);
    loop_.Frames(60, 1.0f / 60.0f);  // one second, but the cycle stops after half
    EXPECT_FALSE(p->isPlaying());
    // The burst of 4 plus 20 a second for 0.5 s; one particle either way allows for rounding to
    // whole frames.
    EXPECT_NEAR(p->particleCount(), 4 + 10, 1);
    p->looping = true;
    p->Play();
    // Taken after Play, so the burst that Play fires at once is not part of the difference below.
    const int afterPlay = p->particleCount();
    loop_.Frames(61, 1.0f / 60.0f);  // just past two cycles: two more bursts and 20 from the rate
    EXPECT_NEAR(p->particleCount() - afterPlay, 2 * 4 + 20, 2);
}

TEST_F(Effects, PlayOnAwakeReplaysTheBurstEachTimeThePooledEffectIsEnabled) {
    ParticleSystem* p = AddParticles(true);
    p->burstCount = 5;
    p->looping = false;
    p->duration = 0.1f;
    p->startLifetime = {0.2f, 0.2f};
    loop_.Frame(1.0f / 60.0f);
    EXPECT_EQ(p->particleCount(), 5);
    loop_.Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    // No frame runs between switching back on and the checks, so enabling itself must restart the
    // effect and fire the burst.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(Effects, LocalParticlesRideWithTheTransformWorldOnesStayBehind) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleSystem* p = AddParticles();
        p->simulationSpace = space;
        p->startSpeed = {0.0f, 0.0f};
        p->Emit(1);
        // The move comes after the emission at the origin; the order matters, as only particles
        // that already exist can show whether they follow.
        p->transform()->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
        StreamGeometry geometry;
        p->BuildGeometry({Vec3::Zero, Vec3::Right, Vec3::Up, Vec3::Forward}, geometry);
        ASSERT_EQ(geometry.vertices.size(), 4u);
        // One particle is a quad of four corners, so a quarter of each adds up to its centre,
        // whichever way it is turned.
        Vector3 centre(0.0f);
        for (const StreamVertex& v : geometry.vertices)
            centre += v.position * 0.25f;
        EXPECT_NEAR(centre.x, space == SimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
    }
}

TEST_F(Effects, TrailDropsPointsByDistanceAndForgetsOldOnes) {
    auto* trail = scene_.CreateGameObject("Trail")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    Transform* t = trail->transform();
    for (int frame = 0; frame < 10; ++frame) {
        t->SetPosition(Vector3(0.0f, 0.0f, 0.1f * frame));  // 0.1 m a frame: a point every 5 frames
        loop_.Frame(1.0f / 60.0f);
    }
    // The object ends at z = 0.9: points were dropped at 0 and 0.5, and the next would have been
    // due at 1.0.
    EXPECT_EQ(trail->pointCount(), 2);
    StreamGeometry strip;
    trail->BuildGeometry({Vector3(5.0f, 0.0f, 0.0f), Vec3::Forward, Vec3::Up, Vec3::Left}, strip);
    // The segments run from 0 to 0.5 and from 0.5 to the head at 0.9, with six indices for each
    // quad.
    EXPECT_EQ(strip.indices.size(), 2u * 6u) << "two kept points and the head make two quads";
    for (const StreamVertex& v : strip.vertices)
        EXPECT_NEAR(v.position.x, 0.0f, 1e-4f) << "faces the eye at +X";

    trail->emitting = false;
    // Forty frames are about 0.67 s, longer than the trail's 0.5 s. With emitting off, nothing
    // replaces the points that expire.
    loop_.Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(trail->pointCount(), 0) << "points older than time fall off";
    trail->emitting = true;
    loop_.Frame(1.0f / 60.0f);
    // The object has not moved, yet the first frame after resuming drops a point: the distance
    // rule applies only once there is an earlier point.
    EXPECT_EQ(trail->pointCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(Effects, EachSceneDrawsTheSameParticlesInTheOrderItsSystemsStart) {
    // The velocities of each system's first burst, in a fresh scene of two systems.
    const auto bursts = [] {
        // A new scene for each call, so the sequence cannot carry on from the previous one.
        Scene scene;
        std::vector<std::vector<Vector3>> out;
        for (int i = 0; i < 2; ++i) {
            auto* p = scene.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
            p->playOnAwake = false;
            p->shape = ParticleShape::Sphere;
            p->startSpeed = {1.0f, 3.0f};
            // Called by hand because no frame loop runs this scene. It must precede Emit, since
            // the order of starting decides which sequence a system draws.
            p->Start();
            p->Emit(4);
            out.emplace_back();
            for (const auto& particle : p->particles())
                out.back().push_back(particle.velocity);
        }
        return out;
    };
    const auto first = bursts();
    // The velocities are compared exactly, without a tolerance: the same sequence must give
    // identical numbers.
    EXPECT_EQ(bursts(), first) << "a scene played again draws the same particles";
    EXPECT_NE(first[0], first[1]) << "each system draws a sequence of its own";
}
