#pragma once
// A scene with a physics world wired into the frame loop the way the game wires
// it, and helpers to place colliders and bodies. Each frame of Step() holds
// exactly one physics step.

#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

/// Hears every trigger touch of its object, so that the physics tests and counts its pairs.
class HearsEveryTouch : public Component {
public:
    bool HearsTrigger(const Collider&) const override { return true; }
};

class PhysicsTestScene : public ::testing::Test {
protected:
    PhysicsTestScene() {
        loop.physicsStep = [this](float dt) { world.Step(dt); };
    }

    /// Runs `count` frames of one physics step each.
    void Step(int count = 1) { loop.Frames(count, Time::fixedDeltaTime); }

    /// A new object at `position` relative to `parent` (or the world).
    GameObject* Object(const std::string& name, const Vector3& position, GameObject* parent = nullptr) {
        GameObject* object = scene.CreateGameObject(name, parent ? parent->transform() : nullptr);
        object->transform()->SetLocalPosition(position);
        return object;
    }

    BoxCollider* AddBox(GameObject* object, const Vector3& size, bool trigger) {
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }

    /// A body that follows its transform until something sets it moving.
    Rigidbody* AddHeldBody(GameObject* object) {
        auto* body = object->AddComponent<Rigidbody>();
        body->useGravity = false;
        return body;
    }

    FreshEngine engine_;
    Scene scene;
    FrameLoop loop{scene};
    PhysicsWorld world;
};
