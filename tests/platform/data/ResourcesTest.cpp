/*
 * Tests loading by name through Resources, both at once and over frames, and the freeing of
 * templates that nothing holds. The fixture connects Resources::Tick to the end of each frame, so
 * an async request moves on only when a test calls Frame. Tests write JSON into temporary assets,
 * ask for it by its path without prefix or extension, then check the request's progress, asset and
 * error. Templates are shared between the ways of loading them, which is why the unload test must
 * set up each kind of holder separately.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/Resources.h"
#include "platform/data/TempAssets.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"

namespace {

// Its field is a raw pointer, filled from a template name in JSON. It owns nothing, so the unload
// test can check that a template named by a live component still survives.
class ResourcesTestSpawner : public Component {
public:
    Template* spawns = nullptr;
};
REGISTER_COMPONENT(ResourcesTestSpawner, Field("spawns", &ResourcesTestSpawner::spawns));

struct ResourcesTestClip {
    int id = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Async requests advance in this hook, so one call to Frame is one step of a load.
        loop.endOfFrame = [] { Resources::Tick(); };
    }

    void Frame() { loop.Frame(1.0f / 60.0f); }

    TempAssets assets;
    Scene scene;
    // Built from scene, so it has to be declared after it.
    FrameLoop loop{scene};
};

TEST_F(ResourcesTest, LoadAsyncFinishesOnALaterFrame) {
    assets.Write("Resources/UIPrefabs/Popup.json", R"({"children": [{"name": "Title"}]})");
    const ResourceRequest request = Resources::LoadAsync("UIPrefabs/Popup");
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.progress(), 0.0f);

    Frame();
    EXPECT_FALSE(request.isDone());
    // Half marks the step between the two ticks: the first frame brings 0.5 with no asset yet, the
    // second brings 1.0 together with the asset.
    EXPECT_EQ(request.progress(), 0.5f);
    EXPECT_EQ(request.asset(), nullptr);

    Frame();
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.progress(), 1.0f);
    EXPECT_TRUE(request.error().empty());
    ASSERT_NE(request.asset(), nullptr);
    // The JSON gives the root no name, so it takes the file's name.
    EXPECT_EQ(request.asset()->root().name, "Popup");
    EXPECT_NE(request.asset()->root().transform()->Find("Title"), nullptr);
    // Every way of asking for the file shares the one template.
    EXPECT_EQ(Resources::Load<Template>("UIPrefabs/Popup"), request.asset());
    EXPECT_EQ(TemplateLoader::Load("UIPrefabs/Popup"), request.asset().get());
}

TEST_F(ResourcesTest, BigFileIsParsedOffTheMainThreadAndBuiltOnIt) {
    std::string children;
    for (int i = 0; i < 5000; ++i) {
        if (i > 0) children += ",";
        // The raw string stops inside the quoted name, so the number and the closing quote
        // complete it: i = 0 gives {"name": "Tile0"}.
        children += R"({"name": "Tile)" + std::to_string(i) + "\"}";
    }
    assets.Write("Resources/Level.json", "{\"children\": [" + children + "]}");
    const ResourceRequest request = Resources::LoadAsync("Level");
    Frame();
    float last = request.progress();
    EXPECT_FALSE(request.isDone());
    // How many frames the parse takes depends on the machine, so the test counts none and only
    // requires that progress never falls.
    while (!request.isDone()) {
        Frame();
        EXPECT_GE(request.progress(), last);
        last = request.progress();
    }
    ASSERT_NE(request.asset(), nullptr) << request.error();
    EXPECT_EQ(request.asset()->root().transform()->childCount(), 5000);
}

TEST_F(ResourcesTest, FailedLoadAsyncReportsTheLineInTheRequest) {
    assets.Write("Resources/Broken.json", R"({"colour": 1})");
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"Missing", "assets/Resources/Missing.json: no such file"},
        {"Broken", "assets/Resources/Broken.json: /colour: unknown key \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ResourceRequest request = Resources::LoadAsync(c.path);
        // A failure gets the same two frames as a small successful load; the ASSERT below catches
        // one that takes longer.
        for (int i = 0; i < 2 && !request.isDone(); ++i)
            Frame();
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(request.asset(), nullptr);
        EXPECT_EQ(request.error(), c.error);
    }
}

TEST_F(ResourcesTest, UnloadFreesOnlyTemplatesNothingHolds) {
    for (const char* name : {"Held", "Dropped", "Named", "Spawned", "Pending"}) {
        assets.Write(std::string("Resources/") + name + ".json", "{}");
    }
    assets.Write("Resources/Spawner.json",
                 R"({"components": [{"type": "ResourcesTestSpawner", "spawns": "Spawned"}]})");

    const Resource<Template> held = Resources::Load<Template>("Held");
    // The temporary handle dies at the end of the statement, and the weak_ptr lets the test see
    // the template go without keeping it alive.
    const std::weak_ptr<Template> dropped = Resources::Load<Template>("Dropped");
    const std::weak_ptr<Template> named = Resources::Load<Template>("Named");
    // This returns a plain pointer that callers may keep, so asking for a template this way must
    // pin it even though no handle exists.
    TemplateLoader::Load("Named");
    // A clone outlives the handle of its template; the template its field names stays.
    GameObject* spawner = Instantiate(*Resources::Load<Template>("Spawner"));
    // The request itself is the holder here: no handle is taken from it before the unload.
    const ResourceRequest pending = Resources::LoadAsync("Pending");
    Frame();
    Frame();
    ASSERT_TRUE(pending.isDone());

    // Six templates are loaded by now. Held stays through its handle, Named through
    // TemplateLoader, Spawned through the component's field and Pending through its request, which
    // leaves two.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);  // Dropped and Spawner
    EXPECT_TRUE(dropped.expired());
    EXPECT_FALSE(named.expired());
    EXPECT_EQ(held->root().name, "Held");
    EXPECT_EQ(pending.asset()->root().name, "Pending");
    EXPECT_EQ(spawner->GetComponent<ResourcesTestSpawner>()->spawns->root().name, "Spawned");
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
}

TEST_F(ResourcesTest, OtherAssetTypesComeFromTheirLoaderUnderTheResourcesPrefix) {
    // The loader receives the full name: Sounds/Coin arrives as Resources/Sounds/Coin.
    AssetDatabase::SetLoader<ResourcesTestClip>([](const std::string& name) -> ResourcesTestClip* {
        // Static, so the pointer handed out stays valid after the lambda returns.
        static ResourcesTestClip coin{7};
        return name == "Resources/Sounds/Coin" ? &coin : nullptr;
    });
    const Resource<ResourcesTestClip> clip = Resources::Load<ResourcesTestClip>("Sounds/Coin");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->id, 7);
    // A null from the loader becomes an empty handle, just as a missing template file does below.
    EXPECT_EQ(Resources::Load<ResourcesTestClip>("Sounds/Jump"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("Nothing"), nullptr);
}

}  // namespace
