/*
 * Drives colliders through the fixture's scene and world and checks four things: the bounds a
 * shape reports from its settings and its object's transform, where a mesh collider gets its
 * points, which world holds colliders made before it, and whether fields read from JSON survive
 * cloning. Bounds are read straight after a component is added, with no step run, while counts of
 * world objects and trigger pairs are read after a step. The template test goes from the component
 * registry through each field's reader to a clone made by the scene.
 */
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/MeshSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/SphereCollider.h"

namespace {

class PhysicsColliders : public PhysicsTestScene {};

// The tolerance bounds the length of the difference vector, so errors on the three axes count
// together instead of being judged one by one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Each row sets the transform before it adds the collider. The sphere row has scales 1, 3 and 1:
// the largest multiplies the default radius of 0.5, giving 1.5 on every axis.
TEST_F(PhysicsColliders, BoundsFollowCenterSizeScaleAndRotation) {
    const struct {
        const char* what;
        std::function<Collider*(GameObject*)> add;
        Vector3 position;
        Vector3 eulerAngles;
        Vector3 scale;
        // World-space centre, then half sizes. For the first box the centre is 10 + 1 * 2 = 12 on
        // x, and the x extent is 1 * 2 / 2 = 1.
        Bounds expected;
    } cases[] = {
        {"box with centre on scaled object",
         [](GameObject* o) {
             auto* box = o->AddComponent<BoxCollider>();
             box->center = {1.0f, 0.0f, 0.0f};
             box->size = {1.0f, 2.0f, 3.0f};
             return box;
         },
         {10.0f, 0.0f, 0.0f},
         Vec3::Zero,
         {2.0f, 1.0f, 1.0f},
         {{12.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.5f}}},
        {"box turned a quarter about y",
         [](GameObject* o) {
             // The half sizes 0.5, 1 and 1.5 turn with the object: a quarter turn about y swaps x
             // and z, giving 1.5, 1 and 0.5.
             auto* box = o->AddComponent<BoxCollider>();
             box->size = {1.0f, 2.0f, 3.0f};
             return box;
         },
         Vec3::Zero,
         {0.0f, 90.0f, 0.0f},
         Vec3::One,
         {Vec3::Zero, {1.5f, 1.0f, 0.5f}}},
        {"sphere takes the largest scale",
         [](GameObject* o) { return o->AddComponent<SphereCollider>(); },
         {0.0f, 2.0f, 0.0f},
         Vec3::Zero,
         {1.0f, 3.0f, 1.0f},
         {{0.0f, 2.0f, 0.0f}, Vector3(1.5f)}},
        {"capsule along z",
         [](GameObject* o) {
             auto* capsule = o->AddComponent<CapsuleCollider>();
             capsule->radius = 0.25f;
             capsule->height = 3.0f;
             // Direction 2 lays the capsule along z. The height includes both round ends, so z
             // reaches 3 / 2 = 1.5 while x and y reach the radius.
             capsule->direction = 2;
             return capsule;
         },
         Vec3::Zero,
         Vec3::Zero,
         Vec3::One,
         {Vec3::Zero, {0.25f, 0.25f, 1.5f}}},
        {"mesh hull keeps the mesh's size",
         [](GameObject* o) {
             auto* mesh = o->AddComponent<MeshCollider>();
             mesh->hullPoints = {{0.1f, 0.2f, 0.3f}};  // inside: not part of the hull
             // The corners span x -1 to 1, y 0 to 0.5 and z 0 to 2, so their middle is (0, 0.25,
             // 1). Bounds centred on the object's origin would fail here.
             for (float x : {-1.0f, 1.0f}) {
                 for (float y : {0.0f, 0.5f}) {
                     for (float z : {0.0f, 2.0f})
                         mesh->hullPoints.push_back({x, y, z});
                 }
             }
             return mesh;
         },
         Vec3::Zero,
         Vec3::Zero,
         Vec3::One,
         {{0.0f, 0.25f, 1.0f}, {1.0f, 0.25f, 1.0f}}},
    };
    for (const auto& c : cases) {
        GameObject* object = Object(c.what, c.position);
        object->transform()->SetEulerAngles(c.eulerAngles);
        object->transform()->SetLocalScale(c.scale);
        Collider* collider = c.add(object);
        ExpectNear(collider->bounds().center, c.expected.center, 2e-3f, std::string(c.what) + " centre");
        ExpectNear(collider->bounds().extents, c.expected.extents, 2e-3f, std::string(c.what) + " extents");
    }
}

// Shows a mesh of its own, as a renderer would.
class ShowsMesh : public Component, public MeshSource {
public:
    // Points into this component, so the mesh lives just as long as the component does.
    const Mesh* shownMesh() const override { return &mesh; }
    Mesh mesh;
};

TEST_F(PhysicsColliders, MeshColliderTakesTheObjectsMeshWhenItHasNoPointsOfItsOwn) {
    GameObject* meshedObject = Object("Meshed", Vec3::Zero);
    // A reference into the component: the points pushed below land in the mesh that shownMesh()
    // hands out, before the collider is added.
    Mesh& mesh = meshedObject->AddComponent<ShowsMesh>()->mesh;
    for (float x : {-2.0f, 2.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f})
                mesh.positions.push_back({x, y, z});
        }
    }
    // hullPoints stays empty on both colliders. The first has a MeshSource beside it to fall back
    // on, the second has none.
    auto* meshed = meshedObject->AddComponent<MeshCollider>();
    auto* bare = Object("Bare", Vec3::Zero)->AddComponent<MeshCollider>();
    ExpectNear(meshed->bounds().extents, {2.0f, 1.0f, 1.0f}, 2e-3f, "meshed");
    ExpectNear(bare->bounds().extents, Vec3::Zero, 1e-6f, "bare");
    Step();
    EXPECT_EQ(world.bulletObjectCount(), 1);  // a collider without points takes no place
}

TEST_F(PhysicsColliders, WorldCreatedAfterTheCollidersTakesThemIn) {
    {
        // Built after the fixture's world, it takes in the colliders added while it lives. The
        // block ends it while their objects stay in the scene.
        PhysicsWorld shortLived;
        // Unit boxes half a unit apart overlap, which makes one trigger pair.
        for (float x : {0.0f, 0.5f})
            AddBox(Object("Trigger", {x, 0.0f, 0.0f}), Vec3::One, true)
                ->gameObject()
                ->AddComponent<HearsEveryTouch>();
        // Stepped directly, because the fixture's Step() runs the frame loop, which steps `world`.
        shortLived.Step(Time::fixedDeltaTime);
        EXPECT_EQ(shortLived.triggerPairCount(), 1u);
    }
    EXPECT_EQ(PhysicsWorld::Current(), &world);  // the colliders left with the short-lived world

    PhysicsWorld later;
    // No collider was added since the block, so the two objects and their pair can come only from
    // those already in the scene.
    later.Step(Time::fixedDeltaTime);
    EXPECT_EQ(later.bulletObjectCount(), 2);
    EXPECT_EQ(later.triggerPairCount(), 1u);
}

/// Reads designer fields with no template around them.
class BareReader : public FieldReader {
public:
    // Object references are dropped and asset lookups give null, which is enough for the numbers,
    // flags, vectors and points read below.
    void ReferObject(const std::string&, std::function<bool(GameObject*)>) override {}
    void* FindAsset(std::type_index, const std::string&) override { return nullptr; }
};

TEST_F(PhysicsColliders, TemplatesSetAndCloneThePhysicsDesignerFields) {
    GameObject original("Part");
    BareReader reader;
    // The constraints value 126 has the six bits from 2 to 64 set and must come out as FreezeAll.
    const struct {
        const char* type;
        nlohmann::json fields;
    } templates[] = {
        {"Rigidbody", {{"mass", 3.0}, {"useGravity", false}, {"isKinematic", true}, {"constraints", 126}}},
        {"BoxCollider", {{"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {1, 2, 3}}}},
        {"SphereCollider", {{"isTrigger", true}, {"center", {0, 0, 1}}, {"radius", 0.75}}},
        {"CapsuleCollider", {{"center", {1, 0, 0}}, {"radius", 0.2}, {"height", 1.5}, {"direction", 2}}},
        {"MeshCollider", {{"isTrigger", true}, {"hullPoints", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}},
    };
    for (const auto& t : templates) {
        const ComponentType* type = ComponentRegistry::Find(t.type);
        // Stops on an unregistered type, since the next line calls through the pointer.
        ASSERT_NE(type, nullptr) << t.type;
        Component* component = original.AddComponent(type->Create());
        for (const auto& [name, value] : t.fields.items()) {
            const FieldInfo* field = type->FindField(name);
            ASSERT_NE(field, nullptr) << t.type << "." << name;
            field->read(*component, value, reader);
        }
    }

    // The checks below look at the clone, so a value has to pass both the JSON reader and the
    // copy.
    GameObject* clone = scene.Instantiate(original);
    auto* body = clone->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 3.0f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll);
    auto* box = clone->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(box->size, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(clone->GetComponent<SphereCollider>()->radius, 0.75f);
    auto* capsule = clone->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_EQ(capsule->height, 1.5f);
    EXPECT_EQ(clone->GetComponent<MeshCollider>()->hullPoints.size(), 4u);
    // The clone's collider must find the body on the clone, not the one on the original.
    EXPECT_EQ(box->attachedRigidbody(), body);
}

}  // namespace
