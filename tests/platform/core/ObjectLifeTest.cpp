/*
 * Checks the order in which the engine calls component callbacks, and what lookups return for
 * objects that are destroyed, disabled or created inactive. Probes append "label.Callback" lines
 * to one shared log; a test changes the scene, runs frames through the loop, then takes the log
 * and compares it with the exact lines expected. Taking the log also empties it, so a comparison
 * covers just what happened since the last take, and setup lines have to be taken before the step
 * under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"

namespace {

// The static vector is built on first use and handed out by reference, so probes append to the
// same log that the tests read and empty. It outlives each test's scene, which is why the fixture
// has to clear it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

/// Writes "label.Callback" into the shared log for every engine callback.
class LifeProbe : public Component {
public:
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The label is read at the time of the call: a label set after Awake has run would leave
    // ".Awake" in the log.
    void Note(const char* callback) { Log().push_back(label + "." + callback); }
};
REGISTER_COMPONENT(LifeProbe, Field("label", &LifeProbe::label));

/// A scene-wide manager that publishes itself in Awake, as game managers do.
class LifeManager : public Component {
public:
    // A plain pointer that owns nothing; OnDestroy has to reset it, or it would dangle into the
    // next test.
    static inline LifeManager* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        // If a newer manager has already published itself, destroying the older one must not
        // unpublish it.
        if (instance == this) instance = nullptr;
    }
};
REGISTER_COMPONENT(LifeManager);

/// Remembers which manager it found in its own Awake.
class LifeClient : public Component {
public:
    // Stays null when no manager has run Awake before this component does.
    LifeManager* seen = nullptr;
    void Awake() override { seen = LifeManager::instance; }
};
REGISTER_COMPONENT(LifeClient);

/// Runs test code from inside the frame.
class Hook : public Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    void Update() override {
        // Calling an empty std::function throws, so a Hook with no callback set has to skip the
        // call.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

/// Labels the probe before adding it: on an active object Awake runs inside AddComponent.
LifeProbe* AddProbe(GameObject* object, std::string label) {
    auto probe = std::make_unique<LifeProbe>();
    probe->label = std::move(label);
    // The object takes ownership; the returned pointer is just for looking at the probe. The
    // downcast relies on AddComponent returning the component it was given.
    return static_cast<LifeProbe*>(object->AddComponent(std::move(probe)));
}

std::vector<std::string> TakeLog() {
    // Hands out the old lines and leaves an empty log behind in one step.
    return std::exchange(Log(), {});
}

/// The log without the per-frame callbacks, for tests about life changes.
std::vector<std::string> TakeLifeLog() {
    std::vector<std::string> out;
    for (std::string& line : TakeLog()) {
        // The suffix also matches FixedUpdate and LateUpdate: "p.FixedUpdate" is dropped while
        // "p.Start" is kept.
        if (!line.ends_with("Update")) out.push_back(std::move(line));
    }
    return out;
}

using Lines = std::vector<std::string>;

class ObjectLife : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the loop goes before the scene
    // it was built from, and the engine goes last.
    FreshEngine engine_;

    // TearDown runs before the fixture's members are destroyed, so anything logged while the scene
    // goes down would still be there for the next test without this clear.
    void SetUp() override { Log().clear(); }
    void TearDown() override { Log().clear(); }

    Scene scene;
    FrameLoop loop{scene};
};

// The grandchild's "d" comes before the second child's "e", so the walk goes depth first, not
// level by level. Each component gets Awake and OnEnable as a pair before the next one is touched.
// Nothing is taken before Instantiate, so the test also shows that probes on the template itself
// log nothing.
TEST_F(ObjectLife, InstantiateAwakensThenEnablesEachComponentWithParentsBeforeChildren) {
    GameObject original("Root");
    AddProbe(&original, "a");
    AddProbe(&original, "b");
    GameObject* child = original.CreateChild("Child");
    AddProbe(child, "c");
    AddProbe(child->CreateChild("Grandchild"), "d");
    AddProbe(original.CreateChild("Second"), "e");

    scene.Instantiate(original);

    EXPECT_EQ(TakeLog(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable",
                                "d.Awake", "d.OnEnable", "e.Awake", "e.OnEnable"}));
}

// The client under "Part" depends on parents awaking before children; the one in "Client" depends
// on the manager having been instantiated first. Both must see the clone's manager, not the
// template's.
TEST_F(ObjectLife, ManagerPublishedInAwakeIsSeenByLaterAwakes) {
    GameObject managerTemplate("Manager");
    managerTemplate.AddComponent<LifeManager>();
    managerTemplate.CreateChild("Part")->AddComponent<LifeClient>();
    GameObject clientTemplate("Client");
    clientTemplate.AddComponent<LifeClient>();

    GameObject* manager = scene.Instantiate(managerTemplate);
    GameObject* client = scene.Instantiate(clientTemplate);

    auto* published = manager->GetComponent<LifeManager>();
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(LifeManager::instance, published);
    EXPECT_EQ(manager->GetComponentInChildren<LifeClient>()->seen, published);
    EXPECT_EQ(client->GetComponent<LifeClient>()->seen, published);
}

TEST_F(ObjectLife, StartRunsOnceBeforeTheFirstFixedUpdateAndUpdate) {
    AddProbe(scene.CreateGameObject("Runner"), "p");
    TakeLog();

    // The counts fit a fixed step of 0.02 s: 0.05 s gives two steps and leaves 0.01 s, which makes
    // 0.06 s and three steps in the next frame.
    loop.Frame(0.05f);
    EXPECT_EQ(TakeLog(), (Lines{"p.Start", "p.FixedUpdate", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    loop.Frame(0.05f);
    EXPECT_EQ(TakeLog(),
              (Lines{"p.FixedUpdate", "p.FixedUpdate", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(ObjectLife, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* object = scene.CreateGameObject("Spawner");
    bool added = false;
    object->AddComponent<Hook>()->onUpdate = [&] {
        // The exchange returns the old flag, so the probe is added in the first Update and not
        // again in the second.
        if (!std::exchange(added, true)) AddProbe(object, "late");
    };

    loop.Frame(0.01f);
    EXPECT_EQ(TakeLog(), (Lines{"late.Awake", "late.OnEnable"}));
    loop.Frame(0.01f);
    // FixedUpdate shows up here because the two frames of 0.01 s together fill one fixed step.
    EXPECT_EQ(TakeLog(), (Lines{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(ObjectLife, DestroyedObjectLastsTheFrameButLookupsSkipIt) {
    GameObject* doomed = scene.CreateGameObject("Doomed");
    doomed->tag = "Enemy";
    LifeProbe* probe = AddProbe(doomed, "doomed");
    doomed->CreateChild("Limb");
    // A weak_ptr does not keep the token alive, so it can show at the end that the object is gone
    // without touching freed memory.
    const std::weak_ptr<LifeToken> life = doomed->LifeTokenOf();
    Ref<GameObject> ref(doomed);
    Ref<LifeProbe> probeRef(probe);
    loop.Frame(0.01f);
    TakeLog();

    // Runs twice in the frame of the Destroy call: right after it in Update, and again in
    // LateUpdate. The empty life log shows that OnDisable and OnDestroy are still to come. It
    // reads through the raw pointer, which is valid just until that frame ends.
    auto expectGoneFromLookups = [&] {
        EXPECT_EQ(doomed->name, "Doomed");  // still a valid object
        EXPECT_EQ(scene.Find("Doomed"), nullptr);
        EXPECT_EQ(scene.Find("Doomed/Limb"), nullptr);
        EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
        EXPECT_EQ(scene.FindObjectOfType<LifeProbe>(), nullptr);
        EXPECT_EQ(doomed->GetComponent<LifeProbe>(), nullptr);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(probeRef);
        EXPECT_FALSE(doomed->IsAlive());
        EXPECT_EQ(TakeLifeLog(), Lines{});
    };
    auto* hook = scene.CreateGameObject("Killer")->AddComponent<Hook>();
    loop.Frame(0.01f);  // the hook starts
    hook->onUpdate = [&] {
        Destroy(doomed);
        expectGoneFromLookups();
    };
    hook->onLateUpdate = expectGoneFromLookups;

    loop.Frame(0.01f);

    EXPECT_EQ(TakeLifeLog(), (Lines{"doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_TRUE(life.expired());
}

// The second Destroy names something that the first already covers, or that contains it. Both
// pointers stay valid until the frame ends, so either order must free both objects and log each
// OnDestroy exactly once.
TEST_F(ObjectLife, DestroyingParentAndChildInOneFrameIsSafe) {
    enum class Order { ChildFirst, ParentFirst, ComponentThenObject, ObjectThenComponent };
    for (Order order :
         {Order::ChildFirst, Order::ParentFirst, Order::ComponentThenObject, Order::ObjectThenComponent}) {
        SCOPED_TRACE(static_cast<int>(order));
        GameObject* parent = scene.CreateGameObject("Parent");
        LifeProbe* parentProbe = AddProbe(parent, "parent");
        GameObject* child = parent->CreateChild("Child");
        AddProbe(child, "child");
        const std::weak_ptr<LifeToken> parentLife = parent->LifeTokenOf();
        const std::weak_ptr<LifeToken> childLife = child->LifeTokenOf();
        TakeLog();

        switch (order) {
            case Order::ChildFirst:
                Destroy(child);
                Destroy(parent);
                break;
            case Order::ParentFirst:
                Destroy(parent);
                Destroy(child);
                break;
            case Order::ComponentThenObject:
                Destroy(parentProbe);
                Destroy(parent);
                break;
            case Order::ObjectThenComponent:
                Destroy(parent);
                Destroy(parentProbe);
                break;
        }
        loop.Frame(0.01f);

        EXPECT_TRUE(parentLife.expired());
        EXPECT_TRUE(childLife.expired());
        const Lines log = TakeLifeLog();
        for (const char* line : {"parent.OnDestroy", "child.OnDestroy"}) {
            EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
        }
    }
}

TEST_F(ObjectLife, SetActiveDisablesAndReenablesTheSubtreeWithoutAwakingAgain) {
    GameObject* parent = scene.CreateGameObject("Parent");
    AddProbe(parent, "parent");
    AddProbe(parent->CreateChild("Child"), "child");
    loop.Frame(0.01f);
    TakeLog();

    parent->SetActive(false);
    EXPECT_EQ(TakeLog(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    EXPECT_FALSE(parent->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    loop.Frame(0.05f);
    // Even a frame long enough for fixed steps reaches no component of the inactive subtree.
    EXPECT_EQ(TakeLog(), Lines{});

    parent->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"parent.OnEnable", "child.OnEnable"}));
    loop.Frame(0.01f);
    // The calls go phase by phase: both Updates, then both LateUpdates. The frame is too short for
    // a fixed step, and Start does not come again.
    EXPECT_EQ(TakeLog(), (Lines{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"}));
}

// Covers two ways to be inactive from the beginning: a clone of an inactive template, and a probe
// added to an object that was already switched off. Both hold Awake back until SetActive(true).
TEST_F(ObjectLife, ObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject original("Sleeper");
    AddProbe(&original, "cloned");
    original.SetActive(false);
    GameObject* clone = scene.Instantiate(original);
    GameObject* built = scene.CreateGameObject("Built");
    built->SetActive(false);
    AddProbe(built, "built");
    loop.Frame(0.05f);
    EXPECT_EQ(TakeLog(), Lines{});

    clone->SetActive(true);
    built->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"cloned.Awake", "cloned.OnEnable", "built.Awake", "built.OnEnable"}));
    loop.Frame(0.01f);
    EXPECT_EQ(TakeLifeLog(), (Lines{"cloned.Start", "built.Start"}));
}

TEST_F(ObjectLife, DisabledComponentSkipsItsUpdatesAndStartsOnceReenabled) {
    GameObject* object = scene.CreateGameObject("Switch");
    LifeProbe* probe = AddProbe(object, "p");
    probe->SetEnabled(false);
    // Awake and OnEnable ran inside AddProbe, before the probe was disabled; Start is still owed
    // and waits until the probe is enabled again.
    EXPECT_EQ(TakeLog(), (Lines{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    loop.Frames(3, 0.05f);
    EXPECT_EQ(TakeLog(), Lines{});
    // The scene-wide search skips a disabled component, while asking its own object still finds
    // it.
    EXPECT_EQ(scene.FindObjectOfType<LifeProbe>(), nullptr);
    EXPECT_EQ(object->GetComponent<LifeProbe>(), probe);

    probe->SetEnabled(true);
    EXPECT_EQ(TakeLog(), Lines{"p.OnEnable"});
    loop.Frame(0.01f);
    EXPECT_EQ(TakeLog(), (Lines{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    loop.Frame(0.01f);
    // Start is not repeated after a second disable and enable.
    EXPECT_EQ(TakeLog(), (Lines{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(ObjectLife, TypeLookupsFollowComponentsMadeAndFreedAcrossARegistryCompaction) {
    std::vector<LifeProbe*> probes;
    std::vector<Hook*> hooks;
    for (int i = 0; i < 100; ++i) {
        GameObject* object = scene.CreateGameObject("Probe");
        probes.push_back(AddProbe(object, std::to_string(i)));
        if (i % 10 == 0) hooks.push_back(object->AddComponent<Hook>());
    }
    ASSERT_EQ(scene.FindObjectsOfType<LifeProbe>(), probes);  // the probes' list is made here

    // Freeing most of the registry compacts it at the end of the frame.
    for (int i = 10; i < 90; ++i)
        Destroy(probes[i]->gameObject());
    loop.Frame(0.01f);
    // Mirrors the destroyed range: probes 0 to 9 and 90 to 99 remain, 20 in all.
    probes.erase(probes.begin() + 10, probes.begin() + 90);
    // Hooks sat on objects 0, 10, up to 90; the destroyed range took those of 10 to 80, so the
    // first and last remain.
    hooks = {hooks.front(), hooks.back()};
    // New components take the slots past the compacted end, where stale numbers would point.
    for (int i = 0; i < 100; ++i)
        hooks.push_back(scene.CreateGameObject("Filler")->AddComponent<Hook>());
    probes.push_back(AddProbe(scene.CreateGameObject("Late"), "late"));
    // A disabled probe has to drop out of the scene-wide results, so it leaves the expected list
    // as well.
    probes[3]->SetEnabled(false);
    probes.erase(probes.begin() + 3);

    EXPECT_EQ(scene.FindObjectsOfType<LifeProbe>(), probes);
    EXPECT_EQ(scene.FindObjectOfType<LifeProbe>(), probes.front());
    EXPECT_EQ(scene.FindObjectsOfType<Hook>(), hooks);  // first looked up after the compaction
    // Asking for the base type counts both kinds: 20 probes and 102 hooks make 122.
    EXPECT_EQ(scene.FindObjectsOfType<Component>().size(), probes.size() + hooks.size());

    // The frame calls go to the same components, in the same order.
    TakeLog();
    loop.Frame(0.01f);
    Lines updated;
    for (const std::string& line : TakeLog()) {
        if (line.ends_with(".Update")) updated.push_back(line);
    }
    Lines expected;
    for (const LifeProbe* probe : probes)
        expected.push_back(probe->label + ".Update");
    EXPECT_EQ(updated, expected);
}

}  // namespace
