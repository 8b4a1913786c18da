// On-exit guards in timed sequences run exactly once however the sequence ends, and the debug
// listing names each running sequence, its owner and its wait.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"
#include "platform/sequence/OnExit.h"
#include "platform/sequence/SequenceRunner.h"

namespace {

// Has no behaviour of its own; it owns the sequences, and its name is expected in the listing.
class GuardHost : public Component {};
REGISTER_COMPONENT(GuardHost);

// CaseName uses the values of End and Waits as array indexes, so its name lists must keep the same
// order as the enumerators.
enum class End { Ends, Stopped, OwnerDeactivated, OwnerDestroyed };
enum class Waits { OnTime, OnSequence };

struct GuardCase {
    End end;
    Waits waits;
};

// GoogleTest needs a unique name of plain letters and digits for each parameter, for example
// StoppedWaitingOnTime.
std::string CaseName(const ::testing::TestParamInfo<GuardCase>& info) {
    static const char* ends[] = {"Ends", "Stopped", "OwnerDeactivated", "OwnerDestroyed"};
    static const char* waits[] = {"WaitingOnTime", "WaitingOnSequence"};
    return std::string(ends[static_cast<int>(info.param.end)]) + waits[static_cast<int>(info.param.waits)];
}

// The guard is a local in the coroutine frame, so its function runs when the body finishes or when
// the suspended frame is destroyed.
Sequence GuardedChild(int* childExits) {
    auto guard = OnExit([childExits] { ++*childExits; });
    co_await WaitSeconds(0.5f);
}

// With OnSequence the parent is suspended on the child while the child waits on time, so ending
// the parent early has to unwind two coroutine frames. With OnTime childExits stays untouched.
Sequence Guarded(Waits waits, int* exits, int* childExits) {
    auto guard = OnExit([exits] { ++*exits; });
    if (waits == Waits::OnTime) {
        co_await WaitSeconds(0.5f);
    } else {
        co_await GuardedChild(childExits);
    }
}

class SequenceGuards : public ::testing::TestWithParam<GuardCase> {
protected:
    FreshEngine engine_;
    // The counters come before the scene, so they outlive it when members are destroyed in reverse
    // order and a guard may still write to them.
    int exits = 0;
    int childExits = 0;
    Scene scene;
    FrameLoop loop{scene};
    GameObject* object = scene.CreateGameObject("Host");
    GuardHost* host = object->AddComponent<GuardHost>();
};

TEST_P(SequenceGuards, GuardRunsExactlyOnce) {
    const GuardCase c = GetParam();
    const SequenceHandle handle = StartSequence(host, Guarded(c.waits, &exits, &childExits));
    // Three frames reach 0.03 s, well short of the 0.5 s wait, so no guard may have run yet.
    loop.Frames(3, 0.01f);
    ASSERT_EQ(exits, 0);
    ASSERT_EQ(childExits, 0);

    switch (c.end) {
        case End::Ends:
            // These bring the time to about 0.63 s, past the end of the wait.
            loop.Frames(60, 0.01f);
            break;
        case End::Stopped:
            // No frame runs between this call, or the deactivation below, and the checks, so the
            // guards must run inside the call itself.
            StopSequence(host, handle);
            break;
        case End::OwnerDeactivated:
            object->SetActive(false);
            break;
        case End::OwnerDestroyed:
            Destroy(object);
            EXPECT_EQ(exits, 0) << "the owner lives until the end of the frame";
            loop.Frame(0.01f);
            break;
    }

    EXPECT_EQ(exits, 1);
    EXPECT_EQ(childExits, c.waits == Waits::OnSequence ? 1 : 0) << "the awaited child ends with its parent";
    EXPECT_EQ(SequenceRunner::Of(scene).runningCount(), 0u);
    // Waking the owner must not revive the sequence. The other ends skip this, and after
    // OwnerDestroyed the pointer is no longer valid.
    if (c.end == End::OwnerDeactivated) object->SetActive(true);
    // Long enough for a wait that survived to finish and run its guard a second time.
    loop.Frames(60, 0.01f);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(childExits, c.waits == Waits::OnSequence ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, SequenceGuards,
                         ::testing::Values(GuardCase{End::Ends, Waits::OnTime},
                                           GuardCase{End::Ends, Waits::OnSequence},
                                           GuardCase{End::Stopped, Waits::OnTime},
                                           GuardCase{End::Stopped, Waits::OnSequence},
                                           GuardCase{End::OwnerDeactivated, Waits::OnTime},
                                           GuardCase{End::OwnerDeactivated, Waits::OnSequence},
                                           GuardCase{End::OwnerDestroyed, Waits::OnTime},
                                           GuardCase{End::OwnerDestroyed, Waits::OnSequence}),
                         CaseName);

Sequence Labelled() {
    co_await WaitSeconds(2.0f, "combo");
}

Sequence AwaitsLabelled() {
    co_await Labelled();
}

TEST(SequenceListing, NamesEachSequenceItsOwnerAndItsWait) {
    FreshEngine engine;
    Scene scene;
    FrameLoop loop{scene};
    GuardHost* host = scene.CreateGameObject("Runner")->AddComponent<GuardHost>();
    StartSequence(host, AwaitsLabelled());
    // Ten frames of 0.1 s put game time at 1.00, while the wait that began at 0 ends at 2.00.
    loop.Frames(10, 0.1f);

    const std::vector<std::string> lines = SequenceRunner::Of(scene).Describe();

    // One StartSequence gives two entries, because the awaited child is listed under its own
    // number with the same owner.
    ASSERT_EQ(lines.size(), 2u);
    using ::testing::AllOf;
    using ::testing::EndsWith;
    using ::testing::StartsWith;
    EXPECT_THAT(lines[0],
                AllOf(StartsWith("#1 "),
                      EndsWith("AwaitsLabelled() on \"Runner\" (GuardHost): waits for sequence #2 to end")));
    // The leading :: is needed to tell this function from AwaitsLabelled, whose name ends in the
    // same letters.
    EXPECT_THAT(lines[1],
                AllOf(StartsWith("#2 "), EndsWith("::Labelled() on \"Runner\" (GuardHost): waits until game "
                                                  "time 2.00 (now 1.00) [combo]")));
}

}  // namespace
