// One physics step of a running level: the runner's ring of 59 trigger parts
// following a moving, rolling parent, 300 still triggers along the road that
// the ring sweeps through, and 60 bodies lying on a ground box (asleep, or kept
// awake to price the contact solver). Goal: under 0.5 ms per step on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int PartCount = 59;
constexpr float RingRadius = 2.8f;
constexpr int RoadTriggerCount = 300;
constexpr float RoadTriggerSpacing = 2.0f;
constexpr int BodyCount = 60;
constexpr float Step = 0.02f;

/// Counts trigger callbacks so that dispatching them is part of the price.
class ContactCounter : public Component {
public:
    static inline long contacts = 0;
    void OnTriggerEnter(Collider*) override { ++contacts; }
    void OnTriggerStay(Collider*) override { ++contacts; }
    void OnTriggerExit(Collider*) override { ++contacts; }
    bool HearsTrigger(const Collider&) const override { return true; }
};

class Level {
public:
    Level() {
        BuildRing();
        BuildRoad();
        BuildRestingBodies();
        // Let the bodies land and fall asleep.
        for (int i = 0; i < 300; ++i)
            Advance();
    }

    /// What one fixed step of the game does: the runner moves and rolls, then physics steps.
    void Advance() {
        runnerZ_ += 0.12f;
        if (runnerZ_ > RoadTriggerCount * RoadTriggerSpacing) runnerZ_ = 0.0f;
        runner_->transform()->SetPosition({0.0f, RingRadius, runnerZ_});
        roll_ += 0.7f;
        ring_->transform()->SetLocalEulerAngles({0.0f, 0.0f, 20.0f * std::sin(roll_ * Mathf::Deg2Rad)});
        world_.Step(Step);
    }

    void WakeBodies() {
        for (Rigidbody* body : bodies_)
            body->WakeUp();
    }

private:
    void BuildRing() {
        runner_ = scene_.CreateGameObject("Runner");
        ring_ = scene_.CreateGameObject("CircleParent", runner_->transform());
        for (int i = 0; i < PartCount; ++i) {
            GameObject* part = scene_.CreateGameObject("Part", ring_->transform());
            const float angle = 360.0f * static_cast<float>(i) / PartCount;
            part->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
            part->transform()->SetLocalPosition(part->transform()->localRotation() *
                                                Vector3(0.0f, -RingRadius, 0.0f));
            part->AddComponent<Rigidbody>()->useGravity = false;
            auto* box = part->AddComponent<BoxCollider>();
            box->size = {0.25f, 0.2f, 0.6f};
            box->isTrigger = true;
            part->AddComponent<ContactCounter>();
        }
    }

    void BuildRoad() {
        for (int i = 0; i < RoadTriggerCount; ++i) {
            GameObject* pickup = scene_.CreateGameObject("Pickup");
            pickup->transform()->SetPosition(
                {i % 2 ? 1.2f : -1.2f, 0.3f, RoadTriggerSpacing * static_cast<float>(i)});
            auto* box = pickup->AddComponent<BoxCollider>();
            box->size = Vector3(0.6f);
            box->isTrigger = true;
            pickup->AddComponent<ContactCounter>();
        }
    }

    void BuildRestingBodies() {
        GameObject* ground = scene_.CreateGameObject("Ground");
        ground->transform()->SetPosition({40.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
        for (int i = 0; i < BodyCount; ++i) {
            GameObject* object = scene_.CreateGameObject("Body");
            object->transform()->SetPosition({32.0f + 1.5f * (i % 10), 1.0f, -5.0f + 1.5f * (i / 10)});
            object->AddComponent<BoxCollider>()->size = Vector3(0.5f);
            bodies_.push_back(object->AddComponent<Rigidbody>());
        }
    }

    Scene scene_;
    PhysicsWorld world_;
    GameObject* runner_ = nullptr;
    GameObject* ring_ = nullptr;
    std::vector<Rigidbody*> bodies_;
    float runnerZ_ = 0.0f;
    float roll_ = 0.0f;
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.Advance();
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(ContactCounter::contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBodiesAwake(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.WakeBodies();
        level.Advance();
    }
}
BENCHMARK(BM_PhysicsStepBodiesAwake)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
