// A scene load over frames: its progress, the swap between two frames, what it keeps and what it
// destroys, and the loads that fail and leave the scene as it was.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TempAssets.h"
#include "platform/data/TemplateLoader.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sequence/OnExit.h"
#include "platform/sequence/SequenceRunner.h"

namespace {

/// Writes what happens to it, with the frame, into one shared log; runs a guarded sequence.
class SceneLoadProbe : public Component {
public:
    Ref<GameObject> partner;

    // Static, so the notes outlast the components that wrote them, including the one from
    // OnDestroy. SetUp has to clear them because they also outlast a test.
    static inline std::vector<std::string> events;
    static inline int guardsRun = 0;

    void Awake() override { Note("Awake"); }
    void Start() override {
        Note("Start");
        StartSequence(this, Guarded());
    }
    void Update() override { Note("Update"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) const {
        // An entry reads like "12 Update Kept"; the swap test picks entries by the leading frame
        // number.
        events.push_back(std::to_string(Time::frameCount) + " " + what + " " + gameObject()->name);
    }
    static Sequence Guarded() {
        // Runs when the coroutine's frame is destroyed. The wait of 100 seconds is far longer than
        // any test here, at most 600 frames or 10 seconds per load, so a counted guard means the
        // sequence was ended early.
        auto guard = OnExit([] { ++guardsRun; });
        co_await WaitSeconds(100.0f);
    }
};
REGISTER_COMPONENT(SceneLoadProbe, Field("partner", &SceneLoadProbe::partner));

// Arena names Goal/Net before Goal appears in the list, so the reference can only be resolved once
// all the objects exist.
constexpr const char* kArena = R"({"objects": [
    {"name": "Arena", "components": [{"type": "SceneLoadProbe", "partner": "Goal/Net"}]},
    {"name": "Goal", "children": [{"name": "Net"}]}
]})";

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoadProbe::events.clear();
        SceneLoadProbe::guardsRun = 0;
        // Build indexes follow the file names: 0 a_broken, 1 b_arena, 2 c_unreadable.
        assets.Write("scene/a_broken.json", R"({"objects": [{"name": "Bad", "components": [
            {"type": "SceneLoadProbe", "speed": 3}]}]})");
        assets.Write("scene/b_arena.json", kArena);
        // The text stops inside the array, so it fails as JSON, while a_broken is valid JSON that
        // fails on an unknown field.
        assets.Write("scene/c_unreadable.json", R"({"objects": [)");
        // Kept is created before Old, and the swap test expects their updates in that order.
        kept = scene.CreateGameObject("Kept");
        kept->AddComponent<SceneLoadProbe>();
        scene.DontDestroyOnLoad(kept);
        old = scene.CreateGameObject("Old");
        old->AddComponent<SceneLoadProbe>()->partner = kept;
        oldChild = scene.CreateGameObject("OldChild", old->transform());
        // Runs Start on both probes, so their guarded sequences are already waiting when a test
        // begins its load.
        Frame();
    }

    void Frame() { loop.Frame(1.0f / 60.0f); }

    // Declared first, so it is constructed before the scene and loop and destroyed after them.
    FreshEngine engine_;
    TempAssets assets;
    Scene scene;
    FrameLoop loop{scene};
    GameObject* kept = nullptr;
    // A Ref reads as null once its object is destroyed, so tests can ask about Old after the swap;
    // a plain pointer would dangle.
    Ref<GameObject> old;
    Ref<GameObject> oldChild;
};

TEST_F(SceneLoaderTest, ProgressesOverFramesThenSwapsTheSceneBetweenTwoFramesKeepingWhatSurvives) {
    SceneLoadOperation load = SceneLoader::Of(scene).LoadAsync(1);
    std::vector<float> progress{load.progress()};
    // The limit turns a load that never finishes into a failed ASSERT instead of a hang.
    for (int frame = 0; frame < 600 && !load.isDone(); ++frame) {
        // Until the swap the old scene is whole.
        ASSERT_NE(old.Get(), nullptr);
        Frame();
        // Only changes are recorded, so a stage that lasts several frames still gives one entry
        // and the expected list does not depend on timing.
        if (load.progress() != progress.back()) progress.push_back(load.progress());
    }
    ASSERT_TRUE(load.isDone());
    EXPECT_TRUE(load.error().empty());
    EXPECT_THAT(progress, ::testing::ElementsAre(0.0f, 0.45f, 0.9f, 1.0f));
    // Read before any further frame, so it is the number that the notes of the swap frame carry.
    const int swapFrame = Time::frameCount;

    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(oldChild.Get(), nullptr);
    // Exactly one: Kept's sequence is still waiting, and OldChild has no probe.
    EXPECT_EQ(SceneLoadProbe::guardsRun, 1) << "the old object's sequence ended with it";
    ASSERT_EQ(scene.Find("Kept"), kept);
    GameObject* arena = scene.Find("Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->GetComponent<SceneLoadProbe>()->partner.Get(), scene.Find("Goal/Net"));
    // The first frame supplies the notes for swapFrame + 1. The second gives leftovers of the load
    // time to show among the roots; its notes are filtered out below.
    Frame();
    Frame();
    ASSERT_EQ(scene.roots().size(), 3u) << "Kept, Arena and Goal, nothing left of the load";

    // The old object updated through the swap frame, went after it, and the new one woke after
    // that, starting on the next frame; the kept one never stopped.
    const std::string at = std::to_string(swapFrame) + " ";
    const std::string next = std::to_string(swapFrame + 1) + " ";
    std::vector<std::string> around;
    for (const std::string& event : SceneLoadProbe::events) {
        if (event.starts_with(at) || event.starts_with(next)) around.push_back(event);
    }
    EXPECT_THAT(around, ::testing::ElementsAre(at + "Update Kept", at + "Update Old", at + "OnDestroy Old",
                                               at + "Awake Arena", next + "Start Arena", next + "Update Kept",
                                               next + "Update Arena"));
}

TEST_F(SceneLoaderTest, AFailedLoadIsOneErrorLineAndLeavesTheSceneAsItWas) {
    struct Case {
        int index;
        const char* line;
    };
    const Case cases[] = {
        {0, "assets/scene/a_broken.json: /objects/0/components/0/speed: unknown field"},
        {2, "assets/scene/c_unreadable.json: "},
        {3, "scene 3: the build has 3 scene(s) in assets/scene"},
        {-1, "scene -1: the build has 3 scene(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A new capture for each case, so the count of one line below covers this load alone.
        LogCapture log;
        SceneLoadOperation load = SceneLoader::Of(scene).LoadAsync(c.index);
        // The condition is checked first, so a load refused at once runs no frame.
        for (int frame = 0; frame < 600 && !load.isDone(); ++frame)
            Frame();
        ASSERT_TRUE(load.isDone());
        // Only the start is compared, because the unreadable file's message continues with text
        // that the case leaves open.
        EXPECT_THAT(load.error(), ::testing::StartsWith(c.line));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr(load.error()));
        EXPECT_NE(old.Get(), nullptr);
        EXPECT_NE(oldChild.Get(), nullptr);
        // Kept and Old; OldChild hangs under Old and is not a root.
        EXPECT_EQ(scene.roots().size(), 2u);
    }
    EXPECT_EQ(SceneLoadProbe::guardsRun, 0);
    EXPECT_FALSE(SceneLoader::Of(scene).busy()) << "the next load may start";
}

TEST_F(SceneLoaderTest, ASecondLoadWhileOneIsUnderWayFailsAndTheFirstGoesOn) {
    SceneLoadOperation first = LoadSceneAsync(1);
    LogCapture log;
    SceneLoadOperation second = LoadSceneAsync(1);
    // Checked before any frame runs: the refusal is immediate and does not queue the second load.
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(second.error(), "scene 1: another scene is still loading");
    EXPECT_EQ(log.Count("another scene is still loading"), 1);
    for (int frame = 0; frame < 600 && !first.isDone(); ++frame)
        Frame();
    // The refused call must leave no error on the first operation, which still brings in Arena.
    EXPECT_TRUE(first.error().empty());
    EXPECT_NE(scene.Find("Arena"), nullptr);
}

}  // namespace
