/*
 * Builds a small playable scene in code for a test, with templates and a prefs directory of its
 * own. FreshPrefsDir supplies the directory and OpenRuntime opens the runtime on it; SetUp then
 * makes the templates, the profile, the managers, the runner and the camera, wired to one another
 * by pointer. StartGame runs the first frames, and TearDown closes the runtime and deletes the
 * directory.
 */
#include "gameplay/GameFixture.h"

#include <unistd.h>
#include <atomic>

std::filesystem::path GameFixture::FreshPrefsDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates calls
    // within one: process 4321 gets ringroll-game-4321-0, then ringroll-game-4321-1.
    auto dir = std::filesystem::temp_directory_path() /
               ("ringroll-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a directory left by a run that was cut short may still be here
    // with its saved values.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// prefsDir must be set before this call. The fixed seed makes random draws repeat from one run to
// the next.
Scene& GameFixture::OpenRuntime() {
    RuntimeOptions options;
    options.prefsDir = prefsDir;
    options.seed = 7;
    runtime.Open(options);
    return runtime.scene();
}

// The fixture owns the template through `templates`; each sits behind its own unique_ptr, so the
// returned pointer stays valid as the vector grows. The path is just a label here: no file is
// written for it.
Template* GameFixture::MakeTemplate(const std::string& name, const std::function<void(GameObject&)>& build) {
    auto root = std::make_unique<GameObject>(name);
    build(*root);
    templates.push_back(std::make_unique<Template>(name, "test/" + name + ".json", std::move(root)));
    return templates.back().get();
}

GameObject* GameFixture::MakeObject(const std::string& name, Transform* parent,
                                    const std::function<void(GameObject&)>& build) {
    GameObject* object = scene.CreateGameObject(name, parent);
    if (build) {
        // The object is inactive while `build` adds components and sets their fields, so it
        // becomes active fully wired; GameManager, for one, has its prefabs by then.
        object->SetActive(false);
        build(*object);
        object->SetActive(true);
    }
    return object;
}

Transform* GameFixture::ChildNamed(const std::string& path) const {
    GameObject* found = scene.Find(path);
    return found ? found->transform() : nullptr;
}

void GameFixture::SetUp() {
    partMaterial.SetShader("Dissolve");

    partTemplate = MakeTemplate("Part", [this](GameObject& part) {
        part.AddComponent<Circle>();
        part.AddComponent<AnimateCutout>();
        part.AddComponent<MeshRenderer>()->sharedMaterial = &partMaterial;
        part.AddComponent<MeshCollider>()->isTrigger = true;
        part.AddComponent<Rigidbody>()->useGravity = false;
    });
    characterTemplate = MakeTemplate("Character", [](GameObject& c) { c.AddComponent<Animator>(); });
    ragdollTemplate = MakeTemplate("Ragdoll", [](GameObject& r) { r.AddComponent<Rigidbody>(); });
    carTemplate = MakeTemplate("Car", [](GameObject& car) {
        car.AddComponent<Rigidbody>()->useGravity = false;
        car.AddComponent<BoxCollider>();
    });
    textTemplate = MakeTemplate("Text", [](GameObject& t) {
        t.AddComponent<TextMesh>();
        t.AddComponent<CharacterCanvasText>();
    });
    // Each designed level gets a record with an empty layout, named from Layout0 upwards, so the
    // list is as long as DesignedLevels without loading real layouts.
    std::vector<LevelController::LevelDatas> records;
    for (int i = 0; i < LevelController::DesignedLevels; ++i) {
        LevelController::LevelDatas record;
        record.LevelName = "Layout" + std::to_string(i);
        record.LevelPrefab = MakeTemplate(record.LevelName, [](GameObject&) {});
        records.push_back(record);
    }

    // The profile comes before the managers because StartProfile runs the pending starts; called
    // after them, it would start them before SetUp has finished the scene.
    if (startsProfileInSetUp) StartProfile();

    GameObject* trash = MakeObject("TrashTransform", nullptr);
    GameObject* canvas = MakeObject("CharacterCanvas", nullptr);
    MakeObject("CirclePartsStackPoint", nullptr);
    GameObject* levelParent = MakeObject("LevelParent", nullptr);
    GameObject* buildings = MakeObject("BuildsParent", nullptr);
    for (int i = 0; i < 3; ++i) {
        MakeObject("Building" + std::to_string(i), buildings->transform(),
                   [this](GameObject& b) { b.AddComponent<MeshRenderer>()->sharedMaterial = &partMaterial; });
    }

    MakeObject("GameManager", nullptr, [&](GameObject& o) {
        game = o.AddComponent<GameManager>();
        game->CharacterPrefab = characterTemplate;
        game->RagdollCharacterPrefab = ragdollTemplate;
        game->CarPrefab = carTemplate;
        game->CharacterCanvasTextPrefab = textTemplate;
        game->TrashTransform = trash->transform();
        game->CharacterCanvas = canvas->transform();
        game->colorSets = {ColorSet{{1, 0, 0, 1}, {0, 0, 1, 1}}};
        game->ForCount = 4;
        // The single shop is named "Default", the name UIStore falls back on when no skin is
        // stored.
        game->circlePartShops = {CirclePartShop{"Default", partTemplate, partTemplate, partTemplate, 0.3f}};
    });
    MakeObject("LevelController", nullptr, [&](GameObject& o) {
        levels = o.AddComponent<LevelController>();
        levels->levelDatas = records;
        levels->SkyboxMaterial = &skyMaterial;
        levels->BuildsParent = buildings->transform();
        levels->LevelParent = levelParent->transform();
        LevelController::ColorPalette palette;
        palette.TintColor = {1.0f, 0.5f, 0.25f, 1.0f};
        palette.buildColors = {{{0.2f, 0.4f, 0.6f, 1.0f}, {0.9f, 0.8f, 0.7f, 1.0f}}};
        levels->colorPalette = {palette};
    });
    MakeObject("Runner", nullptr, [&](GameObject& o) {
        GameObject* circleParent = o.CreateChild("CircleParent");
        GameObject* main = circleParent->CreateChild("MainCircleParent");
        GameObject* left = circleParent->CreateChild("LeftCircleParent");
        GameObject* right = circleParent->CreateChild("RightCircleParent");
        GameObject* characterParent = o.CreateChild("CharacterParent");
        runner = o.AddComponent<CharacterController>();
        runner->RotateSensivity = 10.0f;
        ring = o.AddComponent<CircleManager>();
        ring->CircleParent = circleParent->transform();
        ring->MainCircleParent = main->transform();
        ring->LeftCircleParent = left->transform();
        ring->RightCircleParent = right->transform();
        ring->CharacterParent = characterParent->transform();
        ring->CirclePartPrefab = partTemplate;
        auto* volume = o.AddComponent<BoxCollider>();
        volume->isTrigger = true;
    });
    // The rig is on the parent and the camera on its child, so the position and angles set here
    // are offsets from the rig.
    MakeObject("CameraRig", nullptr, [&](GameObject& o) {
        GameObject* cameraObject = o.CreateChild("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetLocalPosition({0.0f, 9.0f, -11.0f});
        cameraObject->transform()->SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
        camera = cameraObject->AddComponent<Camera>();
        rig = o.AddComponent<CameraFollow>();
        rig->CameraComboPosition = {0.0f, 11.0f, -14.0f};
        rig->CameraCircleFollowPosition = {0.0f, 5.0f, -8.0f};
        rig->CameraAfterKickPosition = {0.0f, 6.0f, -9.0f};
        rig->CameraAfterKickPositionTime = 0.5f;
    });
}

void GameFixture::StartProfile() {
    Template* profileTemplate =
        MakeTemplate("AppValueController", [](GameObject& o) { o.AddComponent<AppValueController>(); });
    MakeObject("AppStartActivityManager", nullptr, [profileTemplate](GameObject& o) {
        o.AddComponent<AppStartActivityManager>()->AppValueControllerPrefab = profileTemplate;
    });
    // The start-up is the scene's only object so far: its Start runs the chain alone.
    scene.RunPendingStarts();
    // Instance is read after the starts have run, because that chain is what creates the profile.
    profile = AppValueController::Instance;
}

void GameFixture::StartGame() {
    Frames(2);
    // The message is evaluated only on failure, so front() is not called on an empty list. A
    // failed ASSERT returns from this function but not from the test that called it.
    ASSERT_TRUE(DesignerCheck::failures().empty()) << DesignerCheck::failures().front();
}

void GameFixture::TearDown() {
    // Closing comes first, so the runtime is done with prefsDir before it is deleted.
    runtime.Close();
    std::filesystem::remove_all(prefsDir);
}
