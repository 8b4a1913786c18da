// The shipped templates built from shared parts: each skin is a few overrides of one ring part whose
// collider comes from its mesh, and the scenery is generated at build time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <cmath>
#include <string>

#include "platform/core/Core.h"
#include "platform/core/MeshSource.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "ring/Circle.h"

namespace {

// Loads the game's shipped templates, instantiates or reads them, and checks the components and
// sizes that come out, so a data edit that breaks what these tests expect shows up here. SetUp
// names the assets folder and installs the renderer's asset loaders before a test body loads
// anything. One test then goes through the ring skins, the other through the generated Buildings
// template.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateLoader::SetAssetsRoot(RINGROLL_ASSETS_DIR);
        Renderer::InstallAssetLoaders();
    }

    // GoogleTest makes a new fixture object for each test, so each gets its own engine_, built
    // before SetUp runs.
    FreshEngine engine_;
};

TEST_F(ShippedTemplates, EverySkinIsTheSharedRingPartInItsOwnLookWithAColliderFromTheMesh) {
    Scene scene;
    for (const std::string skin :
         {"Default", "Candy", "Chrome", "Neon", "Mint", "Grape", "Gold", "Ruby", "Ice"}) {
        SCOPED_TRACE(skin);
        GameObject* part = Instantiate(*TemplateLoader::Load("Skins/" + skin + "/Part"));
        GameObject* falling = Instantiate(*TemplateLoader::Load("Skins/" + skin + "/FakePart"));
        for (GameObject* object : {part, falling}) {
            const auto* collider = object->GetComponent<MeshCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_THAT(collider->hullPoints, ::testing::IsEmpty()) << "the hull is the mesh's";
            const auto* points = MeshSource::PointsOf(object);
            ASSERT_NE(points, nullptr);
            EXPECT_GT(points->size(), 10u);
        }
        const auto* look = part->GetComponent<MeshRenderer>();
        const auto* fallingLook = falling->GetComponent<MeshRenderer>();
        // Compares the material pointers, so a second material with equal settings would not pass.
        EXPECT_EQ(look->sharedMaterial, fallingLook->sharedMaterial) << "a falling part looks like the part";
        EXPECT_EQ(look->sharedMaterial->name, "Ring" + skin);
        EXPECT_NE(part->GetComponent<Circle>(), nullptr);
        EXPECT_EQ(falling->GetComponent<Circle>(), nullptr);
        // The two templates differ in physics: the ring part is a trigger that gravity leaves
        // alone, the falling one a solid body that gravity pulls.
        EXPECT_TRUE(part->GetComponent<MeshCollider>()->isTrigger);
        EXPECT_FALSE(part->GetComponent<Rigidbody>()->useGravity);
        EXPECT_FALSE(falling->GetComponent<MeshCollider>()->isTrigger);
        EXPECT_TRUE(falling->GetComponent<Rigidbody>()->useGravity);
        EXPECT_NE(TemplateLoader::Load("Skins/" + skin + "/ComboPart")->root().GetComponent<MeshRenderer>(),
                  nullptr);
    }
}

TEST_F(ShippedTemplates, TheBuildLaysOutTheSceneryOnTheGroundBesideTheRoad) {
    const Template* buildings = TemplateLoader::Load("Buildings");
    EXPECT_THAT(buildings->file(), ::testing::EndsWith("Resources/templates/Buildings.json"));
    const Transform* root = buildings->root().transform();
    // The colour palette draws once per block: the count is part of the game's random sequence.
    ASSERT_EQ(root->childCount(), 133);
    for (const Transform* block : root->children()) {
        const Vector3 at = block->localPosition();
        const Vector3 size = block->localScale();
        EXPECT_NE(block->gameObject()->GetComponent<MeshRenderer>(), nullptr);
        // The position is taken as the block's centre, so its base lies half a height lower: a
        // block 10 high must have its centre near y = 4.7.
        EXPECT_NEAR(at.y - size.y / 2.0f, -0.3f, 0.01f) << "standing on the ground";
        // Measures from x = 0 to the block's nearer side, on either side of the road: a block 6
        // wide must be centred more than 11 away.
        EXPECT_GT(std::abs(at.x) - size.x / 2.0f, 8.0f) << "clear of the road";
        EXPECT_NE(block->Find("Roof"), nullptr);
    }
}

}  // namespace
