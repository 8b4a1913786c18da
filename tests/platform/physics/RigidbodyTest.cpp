/*
 * Drives rigid bodies through fixed physics steps and checks the velocity, pose and sleep state
 * that come out. Each test builds its objects with the fixture's helpers, advances the world with
 * Step(), and compares the result with values worked out by hand from mass, force, gravity and
 * shape size. Much of it turns on the difference between a held body, which follows its parent's
 * transform, and a simulated one, which owns its world pose. What is set on a body between steps
 * shows in its motion after the next Step(), so the order of setup, step and check matters
 * throughout.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Step length in seconds used in the expected values. It has to match what one Step() advances, or
// every velocity and distance worked out from it is off.
constexpr float Dt = 0.02f;

// Returns the eight corners of a cube centred on the origin with edge 2 * half, so 0.5 gives a
// unit cube. Callers scale and shift the corners to make slabs and off-centre parts.
std::vector<Vector3> CubeCorners(float half) {
    std::vector<Vector3> corners;
    for (float x : {-half, half}) {
        for (float y : {-half, half}) {
            for (float z : {-half, half})
                corners.push_back({x, y, z});
        }
    }
    return corners;
}

// The dot product of two unit quaternions is the cosine of half the angle between them: for a
// quarter turn it is 0.707, acos gives 45 degrees, doubled 90. fabs treats q and -q as the same
// rotation, and min keeps a rounded 1.0000001 from turning acos into NaN.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))) * Mathf::Rad2Deg;
}

/// Remembers the tagged trigger volumes its object entered.
class CubeCounter : public Component {
public:
    int cubesEntered = 0;
    void OnTriggerEnter(Collider* other) override {
        if (other->gameObject()->CompareTag("XFactorCube")) ++cubesEntered;
    }
    // Uses the same tag test as the callback, so that touching other parts or the floor is not
    // something this component asks to hear about.
    bool HearsTrigger(const Collider& other) const override {
        return other.gameObject()->CompareTag("XFactorCube");
    }
};

class PhysicsBodies : public PhysicsTestScene {
protected:
    /// A solid floor whose top is at y = 0.
    void Floor() { AddBox(Object("Floor", {0.0f, -0.5f, 0.0f}), {200.0f, 1.0f, 40.0f}, false); }
};

// A force is stored until the next step and then changes velocity by force * Dt / mass. For the
// second case that is (10, -40, 3) * 0.02 / 2.5 = (0.08, -0.32, 0.024). The force also turns a
// held body into a simulated one, but not before that step has run.
TEST_F(PhysicsBodies, AddForceChangesVelocityByForceTimesStepOverMassInTheNextStep) {
    const struct {
        float mass;
        Vector3 force;
    } cases[] = {
        {1.0f, {0.0f, 0.0f, 100.0f}},
        {2.5f, {10.0f, -40.0f, 3.0f}},
        {0.5f, {-7.0f, 0.0f, 0.0f}},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Half-metre boxes 10 m apart cannot touch during these few steps, so force is the one
        // thing that changes their velocity.
        GameObject* object = Object("Body", {10.0f * static_cast<float>(i), 5.0f, 0.0f});
        AddBox(object, {0.5f, 0.5f, 0.5f}, false);
        bodies.push_back(AddHeldBody(object));
        bodies.back()->mass = cases[i].mass;
    }
    // A step with no force first, to show that a held body stays unsimulated by itself, whatever
    // its mass.
    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(bodies[i]->isSimulated());
        bodies[i]->AddForce(cases[i].force);
        EXPECT_EQ(bodies[i]->velocity(), Vec3::Zero);
    }

    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vector3 expected = cases[i].force * Dt / cases[i].mass;
        const Vector3 start{10.0f * static_cast<float>(i), 5.0f, 0.0f};
        EXPECT_TRUE(bodies[i]->isSimulated());
        EXPECT_LT(glm::length(bodies[i]->velocity() - expected), 1e-4f) << "case " << i;
        // The step updates velocity before position, so the new velocity already moves the body in
        // the same step: 2 m/s in the first case gives 0.04 m. The expectation has no gravity
        // term, because a held body has gravity off.
        EXPECT_LT(glm::length(bodies[i]->transform()->position() - (start + expected * Dt)), 1e-4f)
            << "case " << i;
    }
    Step();  // the force acted for one step only
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Gravity would add about 0.196 m/s per step, far above the tolerance, so this also shows
        // that being simulated does not switch gravity on.
        EXPECT_LT(glm::length(bodies[i]->velocity() - cases[i].force * Dt / cases[i].mass), 1e-4f)
            << "case " << i;
    }
}

TEST_F(PhysicsBodies, HeldBodyFollowsItsParentUntilGravityIsSwitchedOn) {
    GameObject* carrier = Object("Carrier", Vec3::Zero);
    GameObject* part = Object("Part", {0.0f, 2.0f, 0.0f}, carrier);
    AddBox(part, {0.3f, 0.3f, 0.3f}, true);
    Rigidbody* body = AddHeldBody(part);
    for (int i = 1; i <= 3; ++i) {
        // The body's own position is never set here; it is carried by the parent, and the step
        // must not pull it back to an older pose.
        carrier->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        Step();
        EXPECT_EQ(part->transform()->position(), Vector3(static_cast<float>(i), 2.0f, 0.0f));
        EXPECT_FALSE(body->isSimulated());
    }

    body->useGravity = true;
    for (int i = 1; i <= 10; ++i) {
        Step();
        // Velocity grows by 9.81 * 0.02 = 0.1962 m/s per step, with the first full share in the
        // very step after the switch, so it reaches -1.962 after ten.
        EXPECT_NEAR(body->velocity().y, -9.81f * Dt * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(part->transform()->position().x, 3.0f, 1e-5f);  // no longer dragged along
        // Moved after the checks, so that the next step runs with a displaced parent and the x
        // check above would notice any drag.
        carrier->transform()->SetPosition({3.0f + static_cast<float>(i), 0.0f, 0.0f});
    }
    EXPECT_TRUE(body->isSimulated());
    // Summed over ten steps the fall is 0.1962 * 0.02 * 55, about 0.22 m, well past the 0.05 m
    // asked for.
    EXPECT_LT(part->transform()->position().y, 2.0f - 0.05f);
}

// Follows one body through three states: flying while its parent moves, teleported through its own
// transform, and asleep while its parent moves again. In each the parent's motion must leave the
// world pose alone.
TEST_F(PhysicsBodies, SimulatedBodyOwnsItsWorldPoseButSettingItsTransformTeleportsIt) {
    GameObject* carrier = Object("Carrier", Vec3::Zero);
    GameObject* part = Object("Part", {0.0f, 5.0f, 0.0f}, carrier);
    Rigidbody* body = AddHeldBody(part);
    // Setting a velocity is enough to release a held body, so both steps below move it: z = 2 *
    // 0.02 = 0.04.
    body->SetVelocity({0.0f, 0.0f, 1.0f});
    Step();
    carrier->transform()->SetPosition({4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(part->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(part->transform()->position().z, 2.0f * Dt, 1e-5f);

    // Writing the body's own transform is taken as a teleport. Velocity survives it, so one step
    // later the body is at z = 0 + 1 * 0.02.
    part->transform()->SetPosition({-3.0f, 5.0f, 0.0f});
    Step();
    EXPECT_LT(glm::length(part->transform()->position() - Vector3(-3.0f, 5.0f, Dt)), 1e-4f);
    EXPECT_LT(glm::length(body->velocity() - Vector3(0.0f, 0.0f, 1.0f)), 1e-5f);

    body->Sleep();
    Step();
    // Read after a step has run with the body asleep, so the comparison below sees just the effect
    // of moving the carrier.
    const Vector3 asleep = part->transform()->position();
    carrier->transform()->SetPosition({-6.0f, 2.0f, 0.0f});
    Step();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_LT(glm::length(part->transform()->position() - asleep), 1e-5f);
}

// Throws four identical boxes at slanted walls, one per set of constraints, and records the
// largest deviation over the whole flight. Free axes must show a clear change and frozen ones
// practically none, so a constraint that is ignored and a collision that never happens both fail.
TEST_F(PhysicsBodies, FrozenAxesHoldWhileTheBodyFliesAndHitsThings) {
    using C = RigidbodyConstraints;
    const struct {
        RigidbodyConstraints constraints;
        bool xHeld;
        bool rotationHeld;
    } cases[] = {
        {C::None, false, false},
        {C::FreezePositionX, true, false},
        {C::FreezeRotation, false, true},
        {C::FreezePositionX | C::FreezeRotation, true, true},
    };
    Floor();
    std::vector<Rigidbody*> bodies;
    std::vector<Transform*> walls;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Lanes 30 m apart keep the 12 m walls and the bodies of different cases from meeting.
        const float lane = 30.0f * static_cast<float>(i);
        // A wall turned about Y across the lane: hitting it pushes sideways and spins the body.
        GameObject* wall = Object("Wall", {lane, 1.5f, 4.0f});
        wall->transform()->SetEulerAngles({0.0f, 35.0f, 0.0f});
        AddBox(wall, {12.0f, 3.0f, 0.5f}, false);
        walls.push_back(wall->transform());
        GameObject* object = Object("Body", {lane, 0.5f, 0.0f});
        AddBox(object, {0.5f, 0.5f, 0.5f}, false);
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->constraints = cases[i].constraints;
        // One step of this force gives 3 m/s up and 10 m/s forward per unit of mass, enough to
        // cross the 4 m to the wall within the 100 steps (2 s) that follow.
        body->AddForce({0.0f, 150.0f, 500.0f});
        bodies.push_back(body);
    }

    std::vector<float> sideways(std::size(cases), 0.0f);
    std::vector<float> turned(std::size(cases), 0.0f);
    std::vector<float> nearestToWall(std::size(cases), -100.0f);  // wall-local z of the body's centre
    for (int step = 0; step < 100; ++step) {
        Step();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Transform* t = bodies[i]->transform();
            // Keeping the maximum, not the final value, catches a body that drifts or turns and
            // then comes back.
            sideways[i] = std::max(sideways[i], std::fabs(t->position().x - 30.0f * static_cast<float>(i)));
            turned[i] = std::max(turned[i], AngleBetween(t->rotation(), Rotation::Identity()));
            nearestToWall[i] = std::max(nearestToWall[i], walls[i]->InverseTransformPoint(t->position()).z);
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The wall is 0.5 m thick, so its near face is at local z = -0.25. A half-metre cube
        // touches it with its centre between 0.25 m (flat) and 0.43 m (corner first) in front; 0.6
        // m leaves some slack. A centre beyond -0.25 would be inside the wall.
        EXPECT_GT(nearestToWall[i], -0.25f - 0.6f) << "case " << i << " never reached the wall";
        EXPECT_LT(nearestToWall[i], -0.25f) << "case " << i << " went into the wall";
        if (cases[i].xHeld) {
            EXPECT_LT(sideways[i], 1e-5f) << "case " << i;
        } else {
            EXPECT_GT(sideways[i], 0.05f) << "case " << i;
        }
        if (cases[i].rotationHeld) {
            EXPECT_LT(turned[i], 0.01f) << "case " << i;
        } else {
            EXPECT_GT(turned[i], 1.0f) << "case " << i;
        }
    }
}

// The rest height is the distance from the object's origin to the lowest point of its scaled
// shape. A unit box at scale 0.5 rests at 0.5 * 0.5 = 0.25, hull corners at 0.5 with scale 2 rest
// at 1.0, and a capsule lying on its side rests at its radius.
TEST_F(PhysicsBodies, DroppedBodyComesToRestOnTheFloorAtItsShapesHeight) {
    const struct {
        const char* shape;
        std::function<void(GameObject*)> add;
        Vector3 scale;
        float restHeight;
    } cases[] = {
        {"box", [this](GameObject* o) { AddBox(o, Vec3::One, false); }, Vec3::One, 0.5f},
        {"scaled box", [this](GameObject* o) { AddBox(o, Vec3::One, false); }, Vector3(0.5f), 0.25f},
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = 0.4f; }, Vec3::One, 0.4f},
        {"capsule lying along x",
         [](GameObject* o) {
             auto* capsule = o->AddComponent<CapsuleCollider>();
             capsule->radius = 0.3f;
             capsule->direction = 0;
         },
         Vec3::One, 0.3f},
        {"scaled mesh hull",
         [](GameObject* o) { o->AddComponent<MeshCollider>()->hullPoints = CubeCorners(0.5f); },
         Vector3(2.0f), 1.0f},
    };
    Floor();
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each shape starts 1.5 m above its own rest height, so the drop is the same for all, and
        // 5 m from its neighbour.
        GameObject* object =
            Object(cases[i].shape, {5.0f * static_cast<float>(i), cases[i].restHeight + 1.5f, 0.0f});
        object->transform()->SetLocalScale(cases[i].scale);
        cases[i].add(object);
        bodies.push_back(object->AddComponent<Rigidbody>());
    }

    // Five seconds to fall, settle and go to sleep, then one more second in which nothing may
    // move. The tight 1e-6 limit relies on sleeping bodies keeping their pose exactly; slow creep
    // would exceed it.
    Step(250);
    std::vector<Vector3> settled;
    for (Rigidbody* body : bodies)
        settled.push_back(body->transform()->position());
    Step(50);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vector3 now = bodies[i]->transform()->position();
        EXPECT_NEAR(now.y, cases[i].restHeight, 0.02f) << cases[i].shape;
        EXPECT_LT(glm::length(now - settled[i]), 1e-6f) << cases[i].shape << " still moves";
        EXPECT_TRUE(bodies[i]->IsSleeping()) << cases[i].shape;
    }
}

// The rotation centre has to come from where the colliders lie. Both cases put the shape 2.8 m
// below the object's origin, once through mesh points and once through a child, so the spinning
// body should keep the shape's middle still and swing the origin around it.
TEST_F(PhysicsBodies, BodyTurnsAboutItsCollidersMiddleNotItsObjectsOrigin) {
    const struct {
        const char* what;
        std::function<Collider*(GameObject*)> add;
    } cases[] = {
        // A ring part: its pivot is the ring's centre, its mesh lies a ring radius below.
        {"mesh away from the pivot",
         [](GameObject* o) {
             auto* mesh = o->AddComponent<MeshCollider>();
             for (const Vector3& corner : CubeCorners(0.3f))
                 mesh->hullPoints.push_back(corner + Vector3(0.0f, -2.8f, 0.0f));
             return mesh;
         }},
        {"box on a child object",
         [this](GameObject* o) {
             // The child's position is local to its parent, so the box lands at y = 10 - 2.8 =
             // 7.2.
             return AddBox(Object("Child", {0.0f, -2.8f, 0.0f}, o), Vector3(0.6f), false);
         }},
    };
    for (const auto& c : cases) {
        GameObject* part = Object(c.what, {0.0f, 10.0f, 0.0f});
        Collider* collider = c.add(part);
        Rigidbody* body = AddHeldBody(part);
        body->SetAngularVelocity({0.0f, 0.0f, Mathf::PI});  // half a turn per second
        Step();
        // The reference is taken once the body is already simulated. The box's bounds grow and
        // shrink as it turns, but their centre stays put if the rotation centre is right.
        const Vector3 middle = collider->bounds().center;
        // Fifty steps are one second, so with the first step the body has turned slightly more
        // than half a turn. The origin is then nearly 2 * 2.8 = 5.6 m from its start, above the
        // 5.4 m limit below.
        Step(50);
        EXPECT_LT(glm::length(collider->bounds().center - middle), 1e-3f) << c.what;
        // The pivot swung round to the far side of the middle.
        EXPECT_GT(Vec3::Distance(part->transform()->position(), {0.0f, 10.0f, 0.0f}), 5.4f) << c.what;
        Destroy(part);
    }
}

// Changing isTrigger on a live collider must take effect in the running world. The unswitched case
// is the control: it shows the ball really falls through the trigger, so a catch in the other case
// comes from the switch.
TEST_F(PhysicsBodies, MeshColliderSwitchedFromTriggerToSolidCatchesAFallingBody) {
    const struct {
        bool switchToSolid;
        float expectedHeight;  // resting on the slab, or far below it
    } cases[] = {{false, -100.0f}, {true, 0.25f + 0.25f}};
    for (const auto& c : cases) {
        GameObject* slab = Object("Slab", Vec3::Zero);
        auto* mesh = slab->AddComponent<MeshCollider>();
        // Scaling corners at 1 by (2, 0.25, 2) makes a 4 x 0.5 x 4 m slab with its top at 0.25. A
        // ball of radius 0.25 on it has its centre at 0.5.
        for (const Vector3& corner : CubeCorners(1.0f))
            mesh->hullPoints.push_back(corner * Vector3(2.0f, 0.25f, 2.0f));
        mesh->isTrigger = true;
        GameObject* ball = Object("Ball", {0.0f, 3.0f, 0.0f});
        ball->AddComponent<SphereCollider>()->radius = 0.25f;
        ball->AddComponent<Rigidbody>();

        Step(20);
        // After 0.4 s the ball has fallen about 0.8 m to y = 2.2. If it had already reached the
        // slab, the switch would come too late to prove anything, hence the assert.
        ASSERT_GT(ball->transform()->position().y, 1.0f);
        if (c.switchToSolid) mesh->isTrigger = false;
        Step(150);
        const float y = ball->transform()->position().y;
        if (c.switchToSolid) {
            EXPECT_NEAR(y, c.expectedHeight, 0.02f);
        } else {
            EXPECT_LT(y, -5.0f);
        }
        Destroy(slab);
        Destroy(ball);
        Step();
    }
}

// Runs held parts, delayed gravity, constraints, the change from trigger to solid, and trigger
// counting together in one scene.
TEST_F(PhysicsBodies, KickedRingPartsFlyOverTriggerCubesAndComeToRestOnTheRoad) {
    Floor();
    for (int i = 0; i < 12; ++i) {
        // The cubes stand side by side with centres from z = 3 to 14, forming a block of triggers
        // from 2.5 to 14.5 and 1 m high. They report contacts but do not stop the parts.
        GameObject* cube = Object("Cube", {0.0f, 0.5f, 3.0f + static_cast<float>(i)});
        cube->tag = "XFactorCube";
        AddBox(cube, {3.0f, 1.0f, 1.0f}, true);
    }
    // A column of parts as the finish stacks them: each pivot at the ring's centre height,
    // its mesh a ring radius below, held by its body while it is trigger-only.
    std::vector<Rigidbody*> parts;
    std::vector<CubeCounter*> counters;
    for (int k = 0; k < 6; ++k) {
        GameObject* part = Object("Part", {0.0f, 2.8f + 0.1f + 0.25f * static_cast<float>(k), 0.0f});
        auto* mesh = part->AddComponent<MeshCollider>();
        for (const Vector3& corner : CubeCorners(0.5f)) {
            // The mesh becomes 0.6 x 0.2 x 0.4 m around a point 2.8 below the pivot. The lowest
            // pivot at 2.9 puts its mesh centre at 0.1 and its underside on the road; a spacing of
            // 0.25 leaves 0.05 m between parts, so they do not overlap when they turn solid.
            mesh->hullPoints.push_back(corner * Vector3(0.6f, 0.2f, 0.4f) + Vector3(0.0f, -2.8f, 0.0f));
        }
        mesh->isTrigger = true;
        parts.push_back(AddHeldBody(part));
        counters.push_back(part->AddComponent<CubeCounter>());
    }
    Step(5);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i]->isSimulated());
        parts[i]->useGravity = true;
        // All of these are set between the same two steps, so the first simulated step already has
        // gravity, frozen axes, a solid shape and the kick.
        parts[i]->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
        parts[i]->GetComponent<MeshCollider>()->isTrigger = false;
        // Higher parts are kicked harder: 250 to 450 gives 5 to 9 m/s per unit of mass after one
        // step.
        parts[i]->AddForce({0.0f, 0.0f, 250.0f + 40.0f * static_cast<float>(i)});
    }

    Step(400);
    int cubes = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Transform* t = parts[i]->transform();
        EXPECT_TRUE(parts[i]->IsSleeping()) << "part " << i;
        EXPECT_NEAR(t->position().x, 0.0f, 1e-5f) << "part " << i;
        EXPECT_LT(AngleBetween(t->rotation(), Rotation::Identity()), 0.01f) << "part " << i;
        // With rotation frozen the mesh stays under the pivot, so a part lying on the road has its
        // pivot at 2.9. There is no upper limit, since a part may come to rest on another.
        EXPECT_GT(t->position().y, 2.8f + 0.1f - 0.02f) << "part " << i << " sank into the road";
        EXPECT_GT(t->position().z, 3.0f) << "part " << i << " fell short of the cubes";
        cubes += counters[i]->cubesEntered;
    }
    // The total is checked, not each part's count, because where a part comes down decides how
    // many cubes it enters.
    EXPECT_GT(cubes, 0);
}

}  // namespace

// Runs the same sweep twice, with a trigger and with a solid that has no body of its own. Either
// must wake a sleeping body on touching it, and neither may do so by merely being there.
TEST_F(PhysicsBodies, MovingTriggerOrFollowingSolidWakesTheRestingBodyItTouches) {
    for (const bool trigger : {true, false}) {
        Floor();
        GameObject* box = Object(trigger ? "box under trigger" : "box under solid", {0.0f, 0.5f, 0.0f});
        AddBox(box, Vec3::One, false);
        Rigidbody* body = box->AddComponent<Rigidbody>();
        Step(200);
        ASSERT_TRUE(body->IsSleeping());
        GameObject* sweeper = Object("sweeper", {3.0f, 0.5f, 0.0f});
        // Its near edge is at x = 2.5 and the resting box ends at 0.5, a 2 m gap. It covers
        // heights 0.2 to 0.8, so it stays clear of the floor.
        AddBox(sweeper, {1.0f, 0.6f, 1.0f}, trigger);
        Step(5);
        EXPECT_TRUE(body->IsSleeping()) << "a still sweeper leaves it asleep";
        // At 0.1 m per step the gap closes after about 20 steps, so 40 is ample. The loop ends on
        // waking, before the body could fall asleep again.
        for (int i = 0; i < 40 && body->IsSleeping(); ++i) {
            sweeper->transform()->Translate({-0.1f, 0.0f, 0.0f});
            Step();
        }
        EXPECT_FALSE(body->IsSleeping()) << (trigger ? "trigger" : "solid");
        scene.Destroy(box);
        scene.Destroy(sweeper);
        Step();
    }
}

TEST_F(PhysicsBodies, ColliderMovedUnderAnotherBodyMovesWithThatBody) {
    GameObject* first = Object("first", Vec3::Zero);
    AddHeldBody(first);
    GameObject* second = Object("second", {10.0f, 0.0f, 0.0f});
    Rigidbody* secondBody = AddHeldBody(second);
    GameObject* part = Object("part", Vec3::Zero, first);
    BoxCollider* box = AddBox(part, Vec3::One, false);
    Step();
    ASSERT_EQ(box->attachedRigidbody(), first->GetComponent<Rigidbody>());
    part->transform()->SetParent(second->transform(), false);
    // Checked before any step: the owner must follow the hierarchy at once.
    EXPECT_EQ(box->attachedRigidbody(), secondBody);
    // Gravity goes on for the second body alone and the first stays held, so a falling part can
    // only be moving with the second.
    secondBody->useGravity = true;
    Step(10);
    EXPECT_LT(part->transform()->position().y, -0.05f) << "the part falls with its new body";
}

// Overlapping bodies would normally be thrown apart by the solver. The exemption has to last while
// the pair overlaps and end by itself once the two are clear of each other.
TEST_F(PhysicsBodies, BodiesStartedInsideOneAnotherPassThroughUntilApartThenCollide) {
    // Two pairs set going through each other: the first passes through, the second pushes apart.
    std::vector<Rigidbody*> bodies;
    for (const float lane : {0.0f, 10.0f}) {
        // One-metre boxes 0.2 m apart overlap by 0.8 m, and the velocities send each through the
        // other.
        for (const float z : {0.0f, 0.2f}) {
            GameObject* object = Object("Body", {lane, 5.0f, z});
            AddBox(object, {1.0f, 1.0f, 1.0f}, false);
            bodies.push_back(AddHeldBody(object));
            bodies.back()->SetVelocity({0.0f, 0.0f, z == 0.0f ? 2.0f : -2.0f});
        }
    }
    world.PassThroughUntilApart(std::vector<Rigidbody*>{bodies[0], bodies[1]});
    // The pair closes at 4 m/s, so after 0.1 s its signed distance went from -0.2 to 0.2 and the
    // boxes still overlap. Unchanged velocities here mean that no contact acted on them.
    Step(5);
    EXPECT_NEAR(bodies[0]->velocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(bodies[1]->velocity().z, -2.0f, 1e-4f);
    EXPECT_GT(std::fabs(bodies[2]->velocity().z - 2.0f), 0.1f) << "a pair left out is pushed apart";

    Step(40);
    // 45 steps at 4 m/s bring the signed distance to -0.2 + 3.6 = 3.4 m.
    ASSERT_GT(bodies[0]->transform()->position().z - bodies[1]->transform()->position().z, 2.0f);
    // Once apart, the pair collides as any other: sent back at each other, they meet and stop.
    bodies[0]->SetVelocity({0.0f, 0.0f, -2.0f});
    bodies[1]->SetVelocity({0.0f, 0.0f, 2.0f});
    float nearest = 100.0f;
    // Unhindered, 60 steps would cover 4.8 m, more than the 3.4 m between them, so the distance
    // would drop below zero. Touching boxes have centres 1 m apart; 0.9 allows for a little
    // penetration.
    for (int step = 0; step < 60; ++step) {
        Step();
        nearest =
            std::min(nearest, bodies[0]->transform()->position().z - bodies[1]->transform()->position().z);
    }
    EXPECT_GT(nearest, 0.9f);
}
