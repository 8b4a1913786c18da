#pragma once
// Keeps the running sequences of one scene and resumes them once per frame. The scene owns it
// (Scene::System) and tells it when a component stops, which ends that component's sequences.
// A sequence that ends, however it ends, has its frame destroyed at once (outside any step),
// which runs its on-exit guards; children before their parents.
//
// When a sequence seems to hang, LogRunning() lists what runs and what each waits on. The app
// calls it when a run ends and whenever the process gets SIGUSR1; the lines are debug logs:
//   SPDLOG_LEVEL=debug build/debug/ringroll ... &  kill -USR1 $!

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/sequence/Sequence.h"

class Scene;

class SequenceRunner : public SceneSystem {
public:
    SequenceRunner() = default;
    ~SequenceRunner() override;

    /// The runner of `scene`.
    static SequenceRunner& Of(Scene& scene);

    /// Starts `sequence` owned by `owner` and runs its first step now.
    SequenceHandle Start(Component* owner, Sequence sequence);
    /// Starts `child` under the owner of `parent`, as part of it: it stops when `parent` stops.
    SequenceHandle StartChild(Sequence::Handle parent, Sequence child);
    void Stop(SequenceHandle handle);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(SequenceHandle handle) const;
    /// Resumes each sequence whose wait is over; called once per frame.
    void ResumeAll();
    /// Resumes each sequence whose physics-step wait is over; called at the start of every step.
    void ResumeFixedStep();
    size_t runningCount() const;
    /// One line per running sequence, oldest first: its id and coroutine, its owner (object name
    /// and component type) and what it waits on, with the time it waits until.
    std::vector<std::string> Describe() const;
    /// Writes Describe() to the debug log.
    void LogRunning() const;

    void OnComponentStopped(const Component& component) override { StopOwnedBy(&component); }

private:
    struct Entry {
        Sequence::Handle handle;
        Ref<Component> owner;
        uint64_t id = 0;
        /// The sequence that started this one by awaiting it, or 0.
        uint64_t parent = 0;
        bool stopped = false;
        bool running = false;
    };
    SequenceHandle Launch(Component* owner, Sequence sequence, uint64_t parent);
    /// Marks `entry` and its children stopped; FreeStopped destroys their frames.
    void MarkStopped(Entry& entry);
    std::string DescribeEntry(const Entry& entry) const;
    /// Resumes the sequences whose waits are over, those counting physics steps or the others.
    void ResumePass(bool fixedStep);
    bool WaitIsOver(Entry& entry, bool fixedStep = false) const;
    void Step(Entry& entry);
    void ResumeJoinersOf(uint64_t id);
    void FreeStopped();
    Entry* FindEntry(uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> byId_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

/// Starts a timed sequence owned by `owner`; its first step runs now. It ends when the owner's
/// object is destroyed or deactivated. Refused, with a log line, while the object is inactive.
SequenceHandle StartSequence(Component* owner, Sequence sequence);
void StopSequence(Component* owner, SequenceHandle handle);
void StopAllSequences(Component* owner);
