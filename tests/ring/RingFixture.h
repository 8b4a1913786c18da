#pragma once
// The game fixture with what the ring's road checks need: a ground sensor and a
// trail controller with its six trails.

#include "gameplay/GameFixture.h"
#include "gameplay/GroundController.h"
#include "ring/TrailController.h"

class RingFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeObject("GroundSensor", nullptr,
                   [this](GameObject& o) { ground = o.AddComponent<GroundController>(); });
        MakeObject("Trails", nullptr, [this](GameObject& o) {
            trails = o.AddComponent<TrailController>();
            for (Ref<GameObject>* trail :
                 {&trails->RightTrail, &trails->LeftTrail, &trails->RightMiddleTrail,
                  &trails->LeftMiddleTrail, &trails->RightStickTrail, &trails->LeftStickTrail})
                trail->Reset(o.CreateChild("Trail"));
        });
    }

    /// A fresh run: the level start, then the run started.
    void FreshRun() {
        game->OnLevelStart();
        game->StartRun();
    }

    /// The runner's roll, degrees.
    void Roll(float degrees) { runner->transform()->SetEulerAngles({0.0f, 0.0f, degrees}); }

    bool Flying() const { return game->anim && game->anim->GetBool("Flying"); }

    GroundController* ground = nullptr;
    TrailController* trails = nullptr;
};
