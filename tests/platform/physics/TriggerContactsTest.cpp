/*
 * Moves trigger colliders in and out of each other and checks which Enter, Stay and Exit calls
 * each object hears, and in which step. Probe components write their calls to one shared log,
 * which a test takes after a step and compares with the expected lines. Taking the log also
 * empties it, so each comparison covers what happened since the last one. Other tests count the
 * world's trigger pairs or Bullet objects, to show that removed colliders leave nothing behind.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/SphereCollider.h"

namespace {

using Lines = std::vector<std::string>;

// One log for all probes keeps calls to different objects in the order they were made. As a
// function-local static it outlives each test, which is why the fixture clears it.
Lines& Log() {
    static Lines log;
    return log;
}

/// Writes "object Enter other" for every trigger callback its object hears.
class TriggerProbe : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
    void OnTriggerStay(Collider* other) override { Note("Stay", other); }
    void OnTriggerExit(Collider* other) override { Note("Exit", other); }
    bool HearsTrigger(const Collider&) const override { return true; }

private:
    // The hearer comes first: "Runner Enter Pickup" means that Runner was told about Pickup. Names
    // must therefore be distinct within a test.
    void Note(const char* kind, Collider* other) {
        Log().push_back(gameObject()->name + " " + kind + " " + other->gameObject()->name);
    }
};

/// Counts the "Ground" colliders the way the runner's ground sensing does: any step in which
/// one stays inside sets the flag, leaving one clears it.
class GroundSensor : public Component {
public:
    bool isGrounded = false;
    void OnTriggerStay(Collider* other) override {
        if (other->gameObject()->CompareTag("Ground")) isGrounded = true;
    }
    // Clears the flag even if another ground is still inside. Nothing is counted; the next Stay
    // from the remaining ground sets the flag again.
    void OnTriggerExit(Collider* other) override {
        if (other->gameObject()->CompareTag("Ground")) isGrounded = false;
    }
    bool HearsTrigger(const Collider& other) const override {
        return other.gameObject()->CompareTag("Ground");
    }
};

/// Hears only objects tagged "Wanted", and notes what it is told.
class PickyProbe : public TriggerProbe {
public:
    bool HearsTrigger(const Collider& other) const override {
        return other.gameObject()->CompareTag("Wanted");
    }
};

/// A pickup that removes itself when first touched.
class SelfDestroyingPickup : public Component {
public:
    // Static, so the count can still be read after the pickup is gone. It also carries over
    // between tests and has to be reset before use.
    static inline int pickups = 0;
    void OnTriggerEnter(Collider*) override {
        ++pickups;
        // The object is destroyed from inside its own callback, while the world is still handing
        // out the contacts of that step.
        Destroy(gameObject());
    }
    bool HearsTrigger(const Collider&) const override { return true; }
};

// Returns the lines so far and leaves the log empty in one go.
Lines TakeLog() {
    return std::exchange(Log(), {});
}

class PhysicsTriggers : public PhysicsTestScene {
protected:
    PhysicsTriggers() { Log().clear(); }
    ~PhysicsTriggers() override { Log().clear(); }

    /// A static 1 m trigger cube with a probe.
    GameObject* Pickup(const std::string& name, const Vector3& position) {
        GameObject* pickup = Object(name, position);
        AddBox(pickup, Vec3::One, true);
        pickup->AddComponent<TriggerProbe>();
        return pickup;
    }
};

// The runner's box reaches 0.25 m and the pickup's 0.5 m from their centres, so they overlap while
// the runner is within 0.75 m of x = 0. Neither has a body: moving the parent's transform alone
// must be noticed. Lines are compared in order, so the sequence of the calls is part of the
// expectation.
TEST_F(PhysicsTriggers, TriggerMovingWithItsParentEntersStaysAndExitsAStaticTrigger) {
    GameObject* carrier = Object("Carrier", {-3.0f, 0.0f, 0.0f});
    GameObject* runner = Object("Runner", {0.0f, 0.0f, 0.0f}, carrier);
    AddBox(runner, {0.5f, 0.5f, 0.5f}, true);
    runner->AddComponent<TriggerProbe>();
    Pickup("Pickup", {0.0f, 0.0f, 0.0f});

    const struct {
        float carrierX;
        Lines expected;
    } steps[] = {
        {-3.0f, {}},
        {-0.2f, {"Runner Enter Pickup", "Pickup Enter Runner"}},
        {0.2f, {"Runner Stay Pickup", "Pickup Stay Runner"}},
        {0.3f, {"Runner Stay Pickup", "Pickup Stay Runner"}},
        {3.0f, {"Runner Exit Pickup", "Pickup Exit Runner"}},
        {3.5f, {}},
    };
    for (const auto& step : steps) {
        carrier->transform()->SetPosition({step.carrierX, 0.0f, 0.0f});
        Step();
        EXPECT_EQ(TakeLog(), step.expected) << "carrier at x = " << step.carrierX;
    }
}

// Left and Right overlap by 0.4 m, yet expect no line about each other because they have the same
// parent. Cousin sits under a different parent and overlaps both, so it is heard by both and hears
// both.
TEST_F(PhysicsTriggers, TriggersSharingAParentDoNotHearEachOtherButStillHearOthers) {
    GameObject* ring = Object("Ring", {0.0f, 0.0f, 0.0f});
    GameObject* left = Object("Left", {-0.3f, 0.0f, 0.0f}, ring);
    GameObject* right = Object("Right", {0.3f, 0.0f, 0.0f}, ring);
    for (GameObject* part : {left, right}) {
        AddBox(part, Vec3::One, true);
        part->AddComponent<TriggerProbe>();
    }
    // Overlaps both parts; its parent is another object.
    GameObject* cousin = Object("Cousin", {0.0f, 0.0f, 0.0f}, Object("Holder", {0.0f, 0.0f, 0.0f}));
    AddBox(cousin, Vec3::One, true);
    cousin->AddComponent<TriggerProbe>();

    Step();
    Lines heard = TakeLog();
    // Sorted because this test is about which pairs are reported, not about their order.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard,
              (Lines{"Cousin Enter Left", "Cousin Enter Right", "Left Enter Cousin", "Right Enter Cousin"}));
}

// The answer of HearsTrigger is asked again as the tag changes, although the shapes overlap all
// the time. Gaining the tag gives an Enter; losing it ends the pair with an Exit, which is still
// delivered even though HearsTrigger now says no.
TEST_F(PhysicsTriggers, APairIsReportedOnlyWhileOneSideHearsTheOther) {
    GameObject* picky = Object("Picky", Vec3::Zero);
    AddBox(picky, Vec3::One, true);
    picky->AddComponent<PickyProbe>();
    GameObject* visitor = Object("Visitor", {0.5f, 0.0f, 0.0f});
    AddBox(visitor, Vec3::One, true);

    const struct {
        const char* tag;
        Lines expected;
        size_t pairs;
    } steps[] = {
        {"Untagged", {}, 0},
        {"Wanted", {"Picky Enter Visitor"}, 1},
        {"Wanted", {"Picky Stay Visitor"}, 1},
        {"Untagged", {"Picky Exit Visitor"}, 0},
        {"Untagged", {}, 0},
    };
    // It keeps moving, or the pair of two resting triggers would keep its last answer untested.
    for (const auto& step : steps) {
        visitor->tag = step.tag;
        // Five moves of 0.01 take the visitor from 0.5 to 0.55, still well inside the 1 m at which
        // the boxes would part.
        visitor->transform()->Translate({0.01f, 0.0f, 0.0f});
        Step();
        EXPECT_EQ(TakeLog(), step.expected) << step.tag;
        EXPECT_EQ(world.triggerPairCount(), step.pairs) << step.tag;
    }
}

/// The corners of a 6-degree slice of a ring 0.7 m deep, lying at the bottom of the ring, in
/// twelve steps: a hull of 30 points, the way a ring part's mesh gives one.
std::vector<Vector3> ArcPoints() {
    // Angle 0 points straight down, and the 13 angles run from -3 to 3 degrees in half-degree
    // steps. Two radii and two depths make 52 points. The inner arc's middle points lie below the
    // chord between its ends, so the hull keeps 26 outer and 4 inner points: the 30 mentioned
    // above.
    std::vector<Vector3> points;
    const float half = glm::radians(3.0f);
    for (int i = 0; i <= 12; ++i) {
        const float angle = -half + 2.0f * half * static_cast<float>(i) / 12.0f;
        for (float radius : {2.8f, 3.5f}) {
            for (float z : {-0.35f, 0.35f})
                points.push_back({radius * std::sin(angle), -radius * std::cos(angle), z});
        }
    }
    return points;
}

// Covers a simulated body with a solid mesh against a static trigger, teleported to positions 1 cm
// on either side of the touching distance.
TEST_F(PhysicsTriggers, LaunchedPartEntersStaysInAndLeavesAStaticTrigger) {
    // Centred at y = -3.15, halfway between the arc's radii of 2.8 and 3.5, and 20 m tall and
    // deep, so x alone decides the overlap.
    GameObject* gate = Object("Gate", {0.0f, -3.15f, 0.0f});
    AddBox(gate, {1.0f, 20.0f, 20.0f}, true);
    gate->AddComponent<TriggerProbe>();
    GameObject* part = Object("Part", {-4.0f, 0.0f, 0.0f});
    part->AddComponent<MeshCollider>()->hullPoints = ArcPoints();
    part->AddComponent<TriggerProbe>();
    Rigidbody* body = AddHeldBody(part);
    // A velocity is what releases the held body; the assert below makes sure the rest does not
    // test a held one.
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    Step();
    ASSERT_TRUE(body->isSimulated());
    // The part's flat ends are its leftmost and rightmost points: it touches the gate when its
    // box does.
    const float reach = 0.5f + part->GetComponent<Collider>()->bounds().extents.x;

    const struct {
        float x;
        Lines expected;
    } steps[] = {
        {-reach - 0.01f, {}},
        {-reach + 0.01f, {"Gate Enter Part", "Part Enter Gate"}},
        {0.0f, {"Gate Stay Part", "Part Stay Gate"}},
        {reach - 0.01f, {"Gate Stay Part", "Part Stay Gate"}},
        {reach + 0.01f, {"Gate Exit Part", "Part Exit Gate"}},
        {4.0f, {}},
        {0.2f, {"Gate Enter Part", "Part Enter Gate"}},
    };
    TakeLog();
    for (const auto& step : steps) {
        // With no velocity left, the step tests the overlap at the very x that was set. Otherwise
        // 1 m/s would shift the part by 2 cm, more than the 1 cm margins.
        body->SetVelocity(Vec3::Zero);
        part->transform()->SetPosition({step.x, 0.0f, 0.0f});
        Step();
        EXPECT_EQ(TakeLog(), step.expected) << "part at x = " << step.x;
    }
}

// GroundA covers x from -1 to 1 and GroundB from 0.5 to 2.5; the runner reaches 0.1 m to each
// side. At 0.75 it is in both, and at 1.6 it has left A but is still in B.
TEST_F(PhysicsTriggers, LeavingOneOfTwoOverlappingGroundsClearsGroundedUntilTheNextStep) {
    GameObject* runner = Object("Runner", Vec3::Zero);  // in A only
    AddBox(runner, {0.2f, 0.2f, 0.2f}, true);
    auto* sensor = runner->AddComponent<GroundSensor>();
    runner->AddComponent<TriggerProbe>();
    for (auto [name, x] : {std::pair{"GroundA", 0.0f}, std::pair{"GroundB", 1.5f}}) {
        GameObject* ground = Object(name, {x, 0.0f, 0.0f});
        ground->tag = "Ground";
        AddBox(ground, {2.0f, 1.0f, 1.0f}, true);
    }

    Step(2);
    EXPECT_TRUE(sensor->isGrounded);
    runner->transform()->SetPosition({0.75f, 0.0f, 0.0f});  // inside both
    Step();
    TakeLog();
    runner->transform()->SetPosition({1.6f, 0.0f, 0.0f});  // out of A, still in B
    Step();
    // Stay for B comes before Exit for A, so the Exit has the last word and the flag ends the step
    // false. If the order were reversed, the runner would count as grounded here.
    EXPECT_EQ(TakeLog(), (Lines{"Runner Stay GroundB", "Runner Exit GroundA"}));
    EXPECT_FALSE(sensor->isGrounded);
    // No Exit this time, so B's Stay sets the flag again without the runner having moved.
    Step();
    EXPECT_TRUE(sensor->isGrounded);
}

// The turned plank's bounding box reaches about 1.45 m in x and y, while the plank itself is 0.1 m
// thick. The ball touches when its centre is within 0.05 + 0.2 = 0.25 m of the plank's axis:
// 0.17819 * 1.4142 = 0.252 is just outside, 0.17536 * 1.4142 = 0.248 just inside.
TEST_F(PhysicsTriggers, RotatedShapesOverlapByTheirShapesNotTheirBoxes) {
    // A thin plank turned 45 degrees: its bounding box holds the corners, the plank does not.
    GameObject* plank = Object("Plank", Vec3::Zero);
    plank->transform()->SetEulerAngles({0.0f, 0.0f, 45.0f});
    AddBox(plank, {4.0f, 0.1f, 0.1f}, true);
    plank->AddComponent<TriggerProbe>();
    GameObject* ball = Object("Ball", {5.0f, 0.0f, 0.0f});
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->GetComponent<SphereCollider>()->isTrigger = true;
    Step();

    const struct {
        Vector3 ball;
        bool overlaps;
    } cases[] = {
        {{1.2f, -1.2f, 0.0f}, false},  // corner of the box, far from the plank
        {{-1.0f, 1.0f, 0.0f}, false},
        {{-0.17819f, 0.17819f, 0.0f}, false},  // 2 mm off the plank's face
        {{-0.17536f, 0.17536f, 0.0f}, true},   // 2 mm into it
        {{1.0f, 1.0f, 0.0f}, true},            // on the plank
        {{0.0f, 0.0f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        ball->transform()->SetPosition(c.ball);
        Step();
        EXPECT_EQ(world.triggerPairCount(), c.overlaps ? 1u : 0u) << c.ball.x << ", " << c.ball.y;
        // Parked far away between cases, so that each one starts without a pair left over from the
        // last.
        ball->transform()->SetPosition({5.0f, 0.0f, 0.0f});
        Step();
    }
}

// The trigger sits on a child, the body on its parent. Both objects hear the contact, while the
// other side is told of the child that owns the collider. Front and Back overlap from the start
// but are under one parent, so the first step logs nothing.
TEST_F(PhysicsTriggers, TriggerBelowABodyTellsBothObjectsButNotItsSiblings) {
    GameObject* part = Object("Part", Vec3::Zero);
    AddHeldBody(part);
    part->AddComponent<TriggerProbe>();
    GameObject* front = Object("Front", {0.0f, 0.0f, 0.3f}, part);
    AddBox(front, {0.5f, 0.5f, 0.5f}, true);
    front->AddComponent<TriggerProbe>();
    GameObject* back = Object("Back", {0.0f, 0.0f, 0.0f}, part);  // overlaps its sibling
    AddBox(back, {0.5f, 0.5f, 0.5f}, true);
    Pickup("Pickup", {0.0f, 0.0f, 1.8f});
    Step();
    EXPECT_EQ(TakeLog(), Lines{});

    // Front now reaches z = 1.55 and enters the pickup, which begins at 1.3; Back ends at 1.25 and
    // stays outside.
    part->transform()->SetPosition({0.0f, 0.0f, 1.0f});
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"Front Enter Pickup", "Part Enter Pickup", "Pickup Enter Front"}));
}

// Turning a collider off forgets its contacts silently, and turning it on starts afresh with
// Enter. That also holds if both happen between two steps, when the world never ran without it:
// Enter is expected there, not Stay.
TEST_F(PhysicsTriggers, DisabledOrDeactivatedColliderLeavesWithoutExitAndEntersAgainWhenBack) {
    // These lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in the table.
    const auto deactivate = [](GameObject* o, bool on) { o->SetActive(on); };
    const auto disable = [](GameObject* o, bool on) { o->GetComponent<Collider>()->SetEnabled(on); };
    const struct {
        const char* how;
        void (*turn)(GameObject*, bool);
        int stepsOff;
    } ways[] = {
        {"object deactivated", deactivate, 2},
        {"collider disabled", disable, 2},
        {"object off and on between two steps", deactivate, 0},
        {"collider off and on between two steps", disable, 0},
    };
    for (const auto& way : ways) {
        GameObject* a = Pickup("A", Vec3::Zero);
        GameObject* b = Pickup("B", {0.5f, 0.0f, 0.0f});
        Step(2);
        TakeLog();
        const int objects = world.bulletObjectCount();

        way.turn(b, false);
        // With stepsOff at 0 no step runs here, so the object count is left unchecked for those
        // ways.
        Step(way.stepsOff);
        EXPECT_EQ(TakeLog(), Lines{}) << way.how;
        if (way.stepsOff > 0) {
            EXPECT_EQ(world.bulletObjectCount(), objects - 1) << way.how;
        }

        way.turn(b, true);
        Step();
        EXPECT_EQ(TakeLog(), (Lines{"A Enter B", "B Enter A"})) << way.how;
        Destroy(a);
        Destroy(b);
        // Lets the destroyed pair leave the world before the next way builds a new A and B in the
        // same place.
        Step();
        TakeLog();
    }
}

// Destroying one side of a touching pair must not send the survivor an Exit, and both the Bullet
// object and the pair have to go with it.
TEST_F(PhysicsTriggers, DestroyedColliderLeavesWithoutExitAndLeavesNoBulletObject) {
    Pickup("A", Vec3::Zero);
    GameObject* b = Pickup("B", {0.5f, 0.0f, 0.0f});
    Step(2);
    TakeLog();
    const int objects = world.bulletObjectCount();

    Destroy(b);
    Step(3);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(world.bulletObjectCount(), objects - 1);
    EXPECT_EQ(world.triggerPairCount(), 0u);
}

// Two objects reach the coin in one step, but the first contact destroys it. The second must not
// count as another pickup, and the touchers' own logs must not name the coin either.
TEST_F(PhysicsTriggers, PickupDestroyedByItsFirstContactHearsNoMoreCallsThatStep) {
    SelfDestroyingPickup::pickups = 0;
    GameObject* coin = Object("Coin", Vec3::Zero);
    AddBox(coin, Vec3::One, true);
    coin->AddComponent<SelfDestroyingPickup>();
    // The reference turns false once the object is gone, so it can be tested where the raw pointer
    // could not.
    Ref<GameObject> coinRef(coin);
    for (const char* name : {"Left", "Right"}) {
        // Both touchers wait at x = 3, clear of the coin but overlapping each other. At -0.3 and
        // 0.3 they still overlap by 0.2 m, which accounts for the one pair left at the end.
        GameObject* toucher = Object(name, {3.0f, 0.0f, 0.0f});
        AddBox(toucher, {0.8f, 0.8f, 0.8f}, true);
        toucher->AddComponent<TriggerProbe>();
    }
    Step();

    // Both touch the coin in the same step, and the frame holds two steps.
    scene.Find("Left")->transform()->SetPosition({-0.3f, 0.0f, 0.0f});
    scene.Find("Right")->transform()->SetPosition({0.3f, 0.0f, 0.0f});
    // A frame of two fixed steps shows that the coin is not reported in the second step either,
    // before the frame is over.
    loop.Frame(2.0f * Time::fixedDeltaTime);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(SelfDestroyingPickup::pickups, 1);
    const Lines log = TakeLog();
    for (const std::string& line : log)
        EXPECT_EQ(line.find("Coin"), std::string::npos) << line;
    Step();
    EXPECT_EQ(world.triggerPairCount(), 1u);  // Left and Right still touch each other
}

}  // namespace
