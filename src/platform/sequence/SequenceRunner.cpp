#include "platform/sequence/SequenceRunner.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

SequenceRunner::~SequenceRunner() {
    for (auto& e : entries_)
        e->handle.destroy();
}

SequenceHandle SequenceRunner::Start(Component* owner, Sequence sequence) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    handle.promise().runner = this;
    handle.promise().owner = owner;
    auto entry = std::make_unique<Entry>();
    entry->handle = handle;
    entry->owner.Reset(owner);
    entry->id = nextId_++;
    Entry& e = *entry;
    byId_[e.id] = &e;
    entries_.push_back(std::move(entry));
    Step(e);
    SequenceHandle result{e.id};
    if (depth_ == 0) FreeStopped();
    return result;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (Entry* e = FindEntry(handle.id)) e->stopped = true;
    if (depth_ == 0) FreeStopped();
}

void SequenceRunner::StopOwnedBy(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner.Get() == owner || !e->owner) e->stopped = true;
    }
    if (depth_ == 0) FreeStopped();
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    const Entry* e = FindEntry(handle.id);
    return e && !e->stopped;
}

size_t SequenceRunner::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void SequenceRunner::ResumeAll() {
    ++depth_;
    // Sequences started during this pass have run their first step already.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (WaitIsOver(e)) Step(e);
    }
    --depth_;
    FreeStopped();
}

bool SequenceRunner::WaitIsOver(Entry& entry) const {
    const SequenceWait& wait = entry.handle.promise().wait;
    if (Time::frameCount <= wait.fromFrame) return false;
    switch (wait.kind) {
        case SequenceWait::Kind::None:
        case SequenceWait::Kind::Frame:
            return true;
        case SequenceWait::Kind::Scaled:
            return Time::time >= wait.until;
        case SequenceWait::Kind::Real:
            return Time::unscaledTime >= wait.until;
        case SequenceWait::Kind::Until:
            return wait.predicate();
        case SequenceWait::Kind::Join:
            return !IsRunning(SequenceHandle{wait.joinId});
    }
    return true;
}

void SequenceRunner::Step(Entry& entry) {
    // Entries are only freed outside of any step, so `entry` stays valid here.
    ++depth_;
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done()) {
        entry.stopped = true;
        ResumeJoinersOf(entry.id);
    }
    --depth_;
}

void SequenceRunner::ResumeJoinersOf(uint64_t id) {
    // A sequence waiting for the one that just ended goes on in the same frame, so that
    // awaiting a nested sequence takes exactly as long as that sequence.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.running) continue;
        const SequenceWait& wait = e.handle.promise().wait;
        if (wait.kind != SequenceWait::Kind::Join || wait.joinId != id) continue;
        const Component* owner = e.owner.Get();
        if (owner && owner->gameObject()->activeInHierarchy() && WaitIsOver(e)) Step(e);
    }
}

void SequenceRunner::FreeStopped() {
    // Ending a sequence can end others (their destructors), so sweep until quiet.
    auto stoppedAndIdle = [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; };
    while (std::any_of(entries_.begin(), entries_.end(), stoppedAndIdle)) {
        std::vector<std::unique_ptr<Entry>> ended;
        for (auto& e : entries_) {
            if (stoppedAndIdle(e)) ended.push_back(std::move(e));
        }
        std::erase(entries_, nullptr);
        for (auto& e : ended) {
            byId_.erase(e->id);
            e->handle.destroy();
        }
    }
}

SequenceRunner::Entry* SequenceRunner::FindEntry(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

SequenceRunner& SequenceRunner::Of(Scene& scene) {
    return scene.System<SequenceRunner>();
}

namespace {

Scene* SceneOf(const Component* owner) {
    return owner && owner->gameObject() ? owner->gameObject()->scene() : nullptr;
}

}  // namespace

SequenceHandle StartSequence(Component* owner, Sequence sequence) {
    Scene* scene = SceneOf(owner);
    if (!scene || !owner->gameObject()->activeInHierarchy() || !owner->IsAlive()) {
        spdlog::warn("sequence not started: object \"{}\" is inactive",
                     owner && owner->gameObject() ? owner->gameObject()->name : "?");
        return {};
    }
    return SequenceRunner::Of(*scene).Start(owner, std::move(sequence));
}

void StopSequence(Component* owner, SequenceHandle handle) {
    if (Scene* scene = SceneOf(owner)) SequenceRunner::Of(*scene).Stop(handle);
}

void StopAllSequences(Component* owner) {
    if (Scene* scene = SceneOf(owner)) SequenceRunner::Of(*scene).StopOwnedBy(owner);
}
