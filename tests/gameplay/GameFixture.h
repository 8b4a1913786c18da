#pragma once
// A small game scene built in code: the managers, the runner with its ring
// parents, a camera rig and tiny templates for the ring part, character, car,
// ragdoll, floating text and 30 empty layouts, in the scene of a Runtime opened on a fresh temporary
// data folder per test, so its frames are the game's. The profile comes from the start-up chain, as in the
// game: a start-up manager whose chain holds only the profile runs before the rest of the scene is made (so
// it logs that the chain is incomplete).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/anim/Animator.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "progress/AppValueController.h"
#include "ring/AnimateCutout.h"
#include "ring/CharacterCanvasText.h"
#include "ring/Circle.h"
#include "ring/CircleManager.h"
#include "services/AppStartActivityManager.h"

class GameFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    /// A template whose root is built by `build`.
    Template* MakeTemplate(const std::string& name, const std::function<void(GameObject&)>& build);
    /// A scene object whose components are set up by `build` before it wakes.
    GameObject* MakeObject(const std::string& name, Transform* parent,
                           const std::function<void(GameObject&)>& build = {});
    /// Makes the profile through the start-up chain: first-run set-up, balances, screen size.
    void StartProfile();
    /// Runs the frames that the start-up needs: Awake, Start, the first level.
    void StartGame();
    void Frames(int count, float seconds = Frame) { loop.Frames(count, seconds); }
    Transform* ChildNamed(const std::string& path) const;

private:
    static std::filesystem::path FreshPrefsDir();
    Scene& OpenRuntime();

protected:
    /// False for a fixture that boots a start-up chain of its own.
    bool startsProfileInSetUp = true;
    std::filesystem::path prefsDir = FreshPrefsDir();
    Runtime runtime;
    std::vector<std::unique_ptr<Template>> templates;
    Template* partTemplate = nullptr;
    Template* characterTemplate = nullptr;
    Template* ragdollTemplate = nullptr;
    Template* carTemplate = nullptr;
    Template* textTemplate = nullptr;
    Material skyMaterial;
    Material partMaterial;

    Scene& scene = OpenRuntime();
    PhysicsWorld& physics = runtime.physics();
    FrameLoop& loop = runtime.loop();

    GameManager* game = nullptr;
    LevelController* levels = nullptr;
    CircleManager* ring = nullptr;
    CharacterController* runner = nullptr;
    CameraFollow* rig = nullptr;
    Camera* camera = nullptr;
    AppValueController* profile = nullptr;
};
