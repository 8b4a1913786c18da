/*
 * Checks the transform tree: changing parents, sibling order, cloning and what survives an unload.
 * Each test builds a small tree in the fixture's scene, makes one kind of change and compares
 * poses, names or pointers. Destruction and unloading are followed by a frame of the loop before
 * the results are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"

namespace {

/// A component with one field of each kind that cloning treats differently.
class CloneLinker : public Component {
public:
    // Covers three cases: a plain value that is copied, and references to an object and to a
    // transform, which may point inside or outside the cloned tree.
    int count = 0;
    Ref<GameObject> target;
    Ref<Transform> anchor;
};
REGISTER_COMPONENT(CloneLinker, Field("count", &CloneLinker::count), Field("target", &CloneLinker::target),
                   Field("anchor", &CloneLinker::anchor));

// Poses pass through float rotations and scales, so exact equality would fail on rounding.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
    std::vector<std::string> names;
    for (const Transform* t : transforms)
        names.push_back(t->gameObject()->name);
    return names;
}

// Names in the scene's own order, so it checks the order of the roots as well as which ones exist.
std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const auto& root : scene.roots())
        names.push_back(root->name);
    return names;
}

class Hierarchy : public ::testing::Test {
protected:
    FreshEngine engine_;

    Scene scene;
    FrameLoop loop{scene};
};

TEST_F(Hierarchy, SetParentKeepsEitherTheWorldPoseOrTheLocalOne) {
    struct Case {
        bool keepWorld;
        Vector3 local;
        Vector3 world;
    };
    // The parent sits at x=10, turned 90 degrees about Y (+Z becomes +X), scaled 2.
    const Case cases[] = {
        {true, {-1.5f, 1.0f, -4.5f}, {1.0f, 2.0f, 3.0f}},
        {false, {1.0f, 2.0f, 3.0f}, {16.0f, 4.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepWorld);
        Transform* parent = scene.CreateGameObject("Parent")->transform();
        parent->SetPosition({10.0f, 0.0f, 0.0f});
        parent->SetRotation(Rotation::Euler(0.0f, 90.0f, 0.0f));
        parent->SetLocalScale(Vector3(2.0f));
        Transform* child = scene.CreateGameObject("Child")->transform();
        child->SetPosition({1.0f, 2.0f, 3.0f});
        child->SetRotation(Rotation::Euler(0.0f, 0.0f, 30.0f));

        child->SetParent(parent, c.keepWorld);

        EXPECT_EQ(child->parent(), parent);
        ExpectNear(child->localPosition(), c.local);
        ExpectNear(child->position(), c.world);
        // Keeping the world pose includes the scale: under a parent of scale 2 the child must
        // still measure 1.
        ExpectNear(child->lossyScale(), c.keepWorld ? Vector3(1.0f) : Vector3(2.0f));
        if (c.keepWorld) {
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is compared with 1.
            EXPECT_NEAR(std::fabs(glm::dot(child->rotation(), Rotation::Euler(0.0f, 0.0f, 30.0f))), 1.0f,
                        1e-5f);
        }

        // Back to the root keeping the world pose.
        const Vector3 before = child->position();
        child->SetParent(nullptr, true);
        EXPECT_EQ(child->parent(), nullptr);
        ExpectNear(child->position(), before);
        // A child that returns to the root joins the end of the list.
        EXPECT_EQ(RootNames(scene).back(), "Child");
        // The child is a root again, so destroying the parent would not take it along. Both go
        // before the next case.
        Destroy(parent->gameObject());
        Destroy(child->gameObject());
        loop.Frame(0.01f);
    }
}

TEST_F(Hierarchy, SetAsFirstSiblingMovesAChildOrARootToTheFront) {
    GameObject* parent = scene.CreateGameObject("Parent");
    for (const char* name : {"a", "b", "c"})
        parent->CreateChild(name);
    GameObject* lastRoot = scene.CreateGameObject("Last");

    // Moves the last of three, so c goes in front while a and b keep their order.
    parent->transform()->Find("c")->SetAsFirstSibling();
    lastRoot->transform()->SetAsFirstSibling();

    EXPECT_EQ(Names(parent->transform()->children()), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(parent->transform()->Find("a")->GetSiblingIndex(), 1);
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"Last", "Parent"}));
    EXPECT_EQ(lastRoot->transform()->GetSiblingIndex(), 0);
}

TEST_F(Hierarchy, InstantiateCopiesDesignerFieldsAndRemapsReferencesInsideTheClone) {
    Transform* world = scene.CreateGameObject("World")->transform();
    GameObject* rig = scene.CreateGameObject("Rig");
    GameObject* arm = rig->CreateChild("Arm");
    GameObject* hand = arm->CreateChild("Hand");
    auto* rigLinker = rig->AddComponent<CloneLinker>();
    rigLinker->count = 7;
    // The rig points down into its own tree and, with `anchor`, at an object outside it.
    rigLinker->target = arm;
    rigLinker->anchor = world;
    auto* handLinker = hand->AddComponent<CloneLinker>();
    // These point up the tree, at ancestors of the hand, so remapping must work in both
    // directions.
    handLinker->target = rig;
    handLinker->anchor = arm->transform();

    GameObject* clone = scene.Instantiate(*rig);

    ASSERT_NE(clone, rig);
    Transform* cloneArm = clone->transform()->Find("Arm");
    ASSERT_NE(cloneArm, nullptr);
    auto* cloneRigLinker = clone->GetComponent<CloneLinker>();
    auto* cloneHandLinker = clone->transform()->Find("Arm/Hand")->gameObject()->GetComponent<CloneLinker>();
    ASSERT_NE(cloneRigLinker, nullptr);
    ASSERT_NE(cloneHandLinker, nullptr);
    EXPECT_EQ(cloneRigLinker->count, 7);
    // A plain copy would still point at the original's arm; the clone must refer to its own.
    EXPECT_EQ(cloneRigLinker->target, cloneArm->gameObject());
    EXPECT_EQ(cloneRigLinker->anchor, world);  // outside the cloned tree: kept
    EXPECT_EQ(cloneHandLinker->target, clone);
    EXPECT_EQ(cloneHandLinker->anchor, cloneArm);
    // The original still points at its own parts.
    EXPECT_EQ(rigLinker->target, arm);
    EXPECT_EQ(handLinker->anchor, arm->transform());
}

TEST_F(Hierarchy, InstantiatePlacesTheCloneByLocalPoseWorldPoseOrGivenPose) {
    Transform* holder = scene.CreateGameObject("Holder")->transform();
    holder->SetPosition({0.0f, 10.0f, 0.0f});
    GameObject* original = scene.CreateGameObject("Original", holder);
    original->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Transform* parent = scene.CreateGameObject("Parent")->transform();
    parent->SetPosition({5.0f, 0.0f, 0.0f});

    struct Case {
        GameObject* clone;
        Vector3 world;
    };
    // The original is at (1, 0, 0) locally and (1, 10, 0) in the world. Under the parent at x = 5
    // its local pose gives x = 6, while its world pose or a given pose is unaffected by the
    // parent.
    const Case cases[] = {
        {scene.Instantiate(*original, parent, false), {6.0f, 0.0f, 0.0f}},
        {scene.Instantiate(*original, parent, true), {1.0f, 10.0f, 0.0f}},
        {scene.Instantiate(*original, {3.0f, 3.0f, 3.0f}, Rotation::Identity(), parent), {3.0f, 3.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.clone->transform()->parent(), parent);
        ExpectNear(c.clone->transform()->position(), c.world);
    }
}

TEST_F(Hierarchy, DontDestroyOnLoadKeepsTheWholeTreeThroughAnUnload) {
    GameObject* keeper = scene.CreateGameObject("Keeper");
    GameObject* inner = keeper->CreateChild("Inner");
    GameObject* level = scene.CreateGameObject("Level");
    // Lets the test see that the level is gone without touching the destroyed object.
    const std::weak_ptr<LifeToken> levelLife = level->LifeTokenOf();
    // Asked for a child on purpose: the whole tree must stay, from its root Keeper down.
    DontDestroyOnLoad(inner);

    scene.UnloadObjects();
    loop.Frame(0.01f);

    EXPECT_TRUE(levelLife.expired());
    EXPECT_EQ(RootNames(scene), std::vector<std::string>{"Keeper"});
    EXPECT_TRUE(keeper->IsAlive());
    // Compares the pointer, so the inner object must be the original one and still in its place.
    EXPECT_EQ(scene.Find("Keeper/Inner"), inner);
}

}  // namespace
