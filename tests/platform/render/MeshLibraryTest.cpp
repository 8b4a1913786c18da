/*
 * Checks the meshes that MeshLibrary builds from names such as "Box:x=2,y=3,z=4", and how they
 * reach other code. Built shapes are tested for sound geometry and for their bounds, repeated
 * names for giving the same object, and bad names for a null result with an explanation. The last
 * two tests cover Mesh itself, whose bounds and version are refreshed by MarkChanged(), and the
 * route by which a renderer's mesh points are found through its object.
 */
#include <gtest/gtest.h>

#include "platform/core/Mesh.h"
#include "platform/core/MeshSource.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace {

/// Every triangle's winding agrees with its vertices' normals (front faces outward), every
/// normal is unit length and every index is in range.
void ExpectWellFormed(const Mesh& mesh, const std::string& name) {
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    // Equal counts here let the loop below use one checked index for both positions and normals.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size()) << name;
    for (const Vector3& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    int inward = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Checks the largest of the three indices before any of them is used for a lookup.
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size()) << name;
        Vector3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // The cross product of two edges points to the front side and must agree with the summed
        // normals. A triangle without area gives zero and counts as inward too.
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << name << ": triangles wound against their normals";
}

}  // namespace

TEST(MeshLibrary, BuiltInMeshesHaveTheirSizeAndOutwardFaces) {
    struct Case {
        std::string name;
        Vector3 min, max;
    };
    // The inner corners of the 30 degree arc lie at y = -2 * cos(15) = -1.93, and its outer
    // corners at x = 3 * sin(15) = 0.78 to either side.
    const float c15 = std::cos(15.0f * Mathf::Deg2Rad);
    // Parameters left out take their defaults, so "RoundedBox:x=2" is still 1 high and deep.
    // RoadStick has its top at y = 0 and hangs down by its height, unlike the centred boxes.
    const Case cases[] = {
        {"Box", Vector3(-0.5f), Vector3(0.5f)},
        {"Box:x=2,y=3,z=4", {-1.0f, -1.5f, -2.0f}, {1.0f, 1.5f, 2.0f}},
        {"RoundedBox:x=2,radius=0.3", {-1.0f, -0.5f, -0.5f}, {1.0f, 0.5f, 0.5f}},
        {"RoadStick:x=1,y=0.5,z=8,radius=0", {-0.5f, -0.5f, -4.0f}, {0.5f, 0.0f, 4.0f}},
        {"Cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Sphere:radius=2", Vector3(-2.0f), Vector3(2.0f)},
        {"Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"Quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {"Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        // A 30 degree arc hangs at the bottom of its circle: its lowest point is the outer radius
        // straight down, its highest the inner corners at +-15 degrees.
        {"RingArc:inner=2,outer=3,depth=1,degrees=30,bevel=0",
         {-3.0f * std::sin(15.0f * Mathf::Deg2Rad), -3.0f, -0.5f},
         {3.0f * std::sin(15.0f * Mathf::Deg2Rad), -2.0f * c15, 0.5f}},
        {"RoadHalf:inner=2,outer=3,depth=1,bevel=0", {-3.0f, -3.0f, -0.5f}, {3.0f, 0.0f, 0.5f}},
        {"RoadQuarter:inner=2,outer=3,depth=1,bevel=0",
         {-3.0f * std::sin(45.0f * Mathf::Deg2Rad), -3.0f, -0.5f},
         {3.0f * std::sin(45.0f * Mathf::Deg2Rad), -2.0f * std::cos(45.0f * Mathf::Deg2Rad), 0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        Mesh* mesh = MeshLibrary::Get(c.name, error);
        ASSERT_NE(mesh, nullptr) << c.name << ": " << error;
        ExpectWellFormed(*mesh, c.name);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->bounds().min[axis], c.min[axis], 2e-3f) << c.name << " axis " << axis;
            EXPECT_NEAR(mesh->bounds().max[axis], c.max[axis], 2e-3f) << c.name << " axis " << axis;
        }
        // A mesh handed out by the library must already carry a version other than zero.
        EXPECT_NE(mesh->version(), 0u);
    }
}

TEST(MeshLibrary, SameNameGivesTheSameMeshAndAssetLookupsReachIt) {
    // Has to come before the lookup, which reaches the mesh library through the loaders installed
    // here.
    Renderer::InstallAssetLoaders();
    Mesh* arc = AssetDatabase::Find<Mesh>("RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=6");
    ASSERT_NE(arc, nullptr);
    // Compares pointers: both routes must give one shared mesh, not two equal ones.
    EXPECT_EQ(arc, MeshLibrary::Get("RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=6"));
    EXPECT_NE(arc, MeshLibrary::Get("RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=12"));
    // The bevelled default keeps the arc's extent.
    EXPECT_NEAR(arc->bounds().min.y, -3.1f, 1e-3f);
}

TEST(MeshLibrary, BadNamesAndParametersAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* reason;
    };
    // The first five rows fail on the name or on a single parameter, the later ones mostly on a
    // shape's limits. A capsule of height 0.5, for instance, is shorter than its two round ends,
    // which take 1 at the default radius.
    const Case cases[] = {
        {"Teapot", "unknown mesh"},
        {"Box:w=2", "unknown parameter \"w\""},
        {"Box:x=abc", "not a number"},
        {"Box:x", "expected key=value"},
        {"Box:x=-1", "x must be above 0"},
        {"RoundedBox:radius=0.8", "radius must be between"},
        {"RingArc:inner=3,outer=2", "inner must be in"},
        {"RingArc:degrees=400", "degrees must be in"},
        {"Cylinder:segments=2.5", "segments must be"},
        {"Capsule:height=0.5", "height must be at least"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(MeshLibrary::Get(c.name, error), nullptr) << c.name;
        // Searches for part of the message, so its wording around the reason may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << " -> " << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << "the message names the mesh: " << error;
    }
}

TEST(Mesh, MarkChangedRefreshesBoundsAndVersionAndNormalsFollowWinding) {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // The edges to (0, 0, 1) and (1, 0, 0), crossed in that order, give (0, 1, 0).
    mesh.indices = {0, 2, 1};  // clockwise seen from above: faces +Y
    mesh.RecalculateNormals();
    for (const Vector3& n : mesh.normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    mesh.MarkChanged();
    uint64_t first = mesh.version();
    // Editing positions directly must be followed by MarkChanged(); the new version and the
    // maximum of 4 are read after that call.
    mesh.positions[1].x = 4.0f;
    mesh.MarkChanged();
    EXPECT_NE(mesh.version(), first);
    EXPECT_FLOAT_EQ(mesh.bounds().max.x, 4.0f);
}

TEST(MeshRenderer, MeshCollidersReadTheRenderersMeshPoints) {
    Scene scene;
    GameObject* object = scene.CreateGameObject("Part");
    auto* renderer = object->AddComponent<MeshRenderer>();
    // A renderer whose mesh is not set yet gives null, the same answer as an object without a
    // renderer.
    EXPECT_EQ(MeshSource::PointsOf(object), nullptr) << "no mesh yet";
    renderer->mesh = MeshLibrary::Get("RingArc:degrees=6");
    // The result is the address of the mesh's own list, not a copy, so it is valid only while that
    // mesh and its list live.
    EXPECT_EQ(MeshSource::PointsOf(object), &renderer->mesh->positions);
    EXPECT_EQ(MeshSource::PointsOf(scene.CreateGameObject("Bare")), nullptr);
}
