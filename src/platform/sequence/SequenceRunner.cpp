/*
 * Runs coroutines as timed sequences. Launch records each frame in entries_ and byId_ and runs its
 * first step; later the frame pass or the physics-step pass resumes it once its wait is over.
 * Stopping or finishing only marks an entry, and FreeStopped destroys the marked frames
 * afterwards. The shared depth_ counts nested steps, passes and sweeps: while it is above zero,
 * entries stay in place, so references and indexes into entries_ hold while sequence code starts
 * or stops others. The free functions at the end find the runner through the owner's scene.
 */
#include "platform/sequence/SequenceRunner.h"

#include <algorithm>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

SequenceRunner::~SequenceRunner() {
    // The scene has ended every owner's sequences by now; whatever is left ends here, and a
    // guard that starts another sequence meanwhile has it ended in the next round.
    ++depth_;
    while (!entries_.empty()) {
        // Moved to a local first, so that a guard starting a sequence appends to the emptied
        // entries_ and not to the vector being walked.
        std::vector<std::unique_ptr<Entry>> left = std::move(entries_);
        entries_.clear();
        // With the map empty, a guard that stops one of the sequences in `left` finds nothing and
        // cannot reach a destroyed frame.
        byId_.clear();
        for (auto it = left.rbegin(); it != left.rend(); ++it)
            (*it)->handle.destroy();
    }
}

SequenceHandle SequenceRunner::Start(Component* owner, Sequence sequence) {
    return Launch(owner, std::move(sequence), 0);
}

SequenceHandle SequenceRunner::StartChild(Sequence::Handle parent, Sequence child) {
    return Launch(parent.promise().owner, std::move(child), parent.promise().id);
}

SequenceHandle SequenceRunner::Launch(Component* owner, Sequence sequence, uint64_t parent) {
    // The runner takes over the frame here and destroys it itself. An empty sequence yields an
    // empty handle and no entry.
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->handle = handle;
    entry->owner.Reset(owner);
    // Ids count up from 1 and are not reused, so a parent of 0 can mean "none" and an old handle
    // cannot match a newer sequence.
    entry->id = nextId_++;
    entry->parent = parent;
    // Filled in before the first step, because StartChild reads the owner and id from the promise
    // when the body awaits a nested sequence.
    handle.promise().runner = this;
    handle.promise().owner = owner;
    handle.promise().id = entry->id;
    // The entry lives on the heap, so this reference survives the first step even if nested starts
    // make entries_ reallocate.
    Entry& e = *entry;
    byId_[e.id] = &e;
    entries_.push_back(std::move(entry));
    Step(e);
    // The id is copied before the sweep, which frees `e` if the sequence already ended in its
    // first step; the handle then reads as not running.
    SequenceHandle result{e.id};
    if (depth_ == 0) FreeStopped();
    return result;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    // A sequence stopping itself is only marked: its body goes on to its next suspension, and a
    // later sweep destroys the frame.
    if (Entry* e = FindEntry(handle.id)) MarkStopped(*e);
    if (depth_ == 0) FreeStopped();
}

void SequenceRunner::StopOwnedBy(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        // Entries whose owner no longer exists are stopped along the way, whichever owner was
        // asked for.
        if (e.owner.Get() == owner || !e.owner) MarkStopped(e);
    }
    if (depth_ == 0) FreeStopped();
}

// Marks descendants by recursion: with 2 started by 1 and 3 by 2, stopping 1 marks 2, then 3.
// Joiners are not resumed here; they find the sequence no longer running in a later frame pass.
void SequenceRunner::MarkStopped(Entry& entry) {
    entry.stopped = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.parent == entry.id && !e.stopped) MarkStopped(e);
    }
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    const Entry* e = FindEntry(handle.id);
    return e && !e->stopped;
}

size_t SequenceRunner::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void SequenceRunner::ResumeAll() {
    ResumePass(false);
}

void SequenceRunner::ResumeFixedStep() {
    ResumePass(true);
}

void SequenceRunner::ResumePass(bool fixedStep) {
    ++depth_;
    // Sequences started during this pass have run their first step already.
    const size_t count = entries_.size();
    // Walked by index because a step may append to entries_ and invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        // An inactive owner ends the sequence for good; it is not paused until the object is
        // active again.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            MarkStopped(e);
            continue;
        }
        if (WaitIsOver(e, fixedStep)) Step(e);
    }
    --depth_;
    FreeStopped();
}

bool SequenceRunner::WaitIsOver(Entry& entry, bool fixedStep) const {
    const SequenceWait& wait = entry.handle.promise().wait;
    // Step waits end only in a physics step, every other wait only in the frame's pass (a join
    // also goes on right where the sequence it waits for ends, see ResumeJoinersOf).
    const bool countsSteps = wait.kind == SequenceWait::Kind::FixedSteps;
    // With `until` at 12, a step wait fails at step count 11 and ends at 12, in the physics pass
    // only.
    if (countsSteps || fixedStep)
        return countsSteps && fixedStep && static_cast<double>(Time::fixedStepCount) >= wait.until;
    // A wait with fromFrame 10 cannot end before frame 11, even if its time has already come. This
    // holds for joins tried from ResumeJoinersOf too.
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
            // A sequence that was stopped or already freed counts as ended, so a join on it cannot
            // hang.
            return !IsRunning(SequenceHandle{wait.joinId});
        case SequenceWait::Kind::FixedSteps:
            break;
    }
    return true;
}

void SequenceRunner::Step(Entry& entry) {
    // Entries are only freed outside of any step, so `entry` stays valid here.
    ++depth_;
    // Keeps ResumeJoinersOf from resuming this coroutine again, and FreeStopped from destroying
    // it, while its body is executing.
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done()) {
        // Must come before resuming the joiners, whose wait is over only once IsRunning returns
        // false for this id.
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
        // A joiner that ends in this step resumes its own joiners in turn, so a chain of nested
        // sequences can unwind in one frame. One with an inactive owner is left for the next pass,
        // which stops it.
        if (owner && owner->gameObject()->activeInHierarchy() && WaitIsOver(e)) Step(e);
    }
}

void SequenceRunner::FreeStopped() {
    // Destroying a frame runs its guards, which may start or stop sequences (their steps run,
    // their frees wait): sweep until quiet.
    ++depth_;
    auto stoppedAndIdle = [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; };
    while (std::any_of(entries_.begin(), entries_.end(), stoppedAndIdle)) {
        std::vector<std::unique_ptr<Entry>> ended;
        for (auto& e : entries_) {
            if (stoppedAndIdle(e)) ended.push_back(std::move(e));
        }
        // The moved-out slots are null and must go before any frame is destroyed, since guards may
        // call code that dereferences every entry.
        std::erase(entries_, nullptr);
        // Newest first, so that a child's guards run before those of the parent that awaited it.
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            // Unlisted before the frame goes, so no lookup can return an entry whose frame is
            // destroyed.
            byId_.erase((*it)->id);
            (*it)->handle.destroy();
        }
    }
    --depth_;
}

SequenceRunner::Entry* SequenceRunner::FindEntry(uint64_t id) const {
    // Null for id 0, which is never handed out, and for sequences already freed.
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<std::string> SequenceRunner::Describe() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_) {
        if (!e->stopped) lines.push_back(DescribeEntry(*e));
    }
    return lines;
}

void SequenceRunner::LogRunning() const {
    const std::vector<std::string> lines = Describe();
    spdlog::debug("{} timed sequence(s) running", lines.size());
    for (const std::string& line : lines)
        spdlog::debug("  {}", line);
}

namespace {

std::string DescribeOwner(const Component* owner) {
    if (!owner) return "a destroyed owner";
    const std::string type = owner->type() ? owner->type()->name : "an unregistered component";
    return fmt::format("\"{}\" ({})", owner->gameObject()->name, type);
}

std::string DescribeWait(const SequenceWait& wait) {
    std::string text;
    switch (wait.kind) {
        case SequenceWait::Kind::None:
            text = "has not run yet";
            break;
        case SequenceWait::Kind::Frame:
            text = fmt::format("waits for the frame after {}", wait.fromFrame);
            break;
        case SequenceWait::Kind::Scaled:
            text = fmt::format("waits until game time {:.2f} (now {:.2f})", wait.until, Time::time);
            break;
        case SequenceWait::Kind::Real:
            text = fmt::format("waits until real time {:.2f} (now {:.2f})", wait.until, Time::unscaledTime);
            break;
        case SequenceWait::Kind::Until:
            text = "waits until its condition holds";
            break;
        case SequenceWait::Kind::Join:
            text = fmt::format("waits for sequence #{} to end", wait.joinId);
            break;
        case SequenceWait::Kind::FixedSteps:
            text = fmt::format("waits until physics step {:.0f} (now {})", wait.until, Time::fixedStepCount);
            break;
    }
    // The label is optional and is appended in brackets after the wait.
    if (wait.label) text += fmt::format(" [{}]", wait.label);
    return text;
}

/// "Sequence CircleManager::SetComboObject()" without its return type.
std::string_view CoroutineName(const char* name) {
    std::string_view view(name);
    constexpr std::string_view returnType = "Sequence ";
    if (view.starts_with(returnType)) view.remove_prefix(returnType.size());
    return view;
}

}  // namespace

// Gives lines such as: #7 Spawner::Run() on "Ring" (Spawner): waits until game time 3.50 (now
// 2.10).
std::string SequenceRunner::DescribeEntry(const Entry& entry) const {
    const Sequence::promise_type& promise = entry.handle.promise();
    return fmt::format("#{} {} on {}: {}", entry.id, CoroutineName(promise.name),
                       DescribeOwner(entry.owner.Get()), DescribeWait(promise.wait));
}

SequenceRunner& SequenceRunner::Of(Scene& scene) {
    return scene.System<SequenceRunner>();
}

namespace {

// Null when there is no owner or it has no object, which makes the stop functions below do
// nothing.
Scene* SceneOf(const Component* owner) {
    return owner && owner->gameObject() ? owner->gameObject()->scene() : nullptr;
}

}  // namespace

SequenceHandle StartSequence(Component* owner, Sequence sequence) {
    Scene* scene = SceneOf(owner);
    // The scene test comes first: a non-null scene proves that the owner and its object exist, so
    // the later tests can dereference them.
    if (!scene || !owner->gameObject()->activeInHierarchy() || !owner->IsAlive()) {
        spdlog::warn("sequence not started: object \"{}\" is inactive",
                     owner && owner->gameObject() ? owner->gameObject()->name : "?");
        return {};
    }
    return SequenceRunner::Of(*scene).Start(owner, std::move(sequence));
}

void StopSequence(Component* owner, SequenceHandle handle) {
    // The owner only leads to the scene's runner; the handle alone decides what stops, whoever
    // owns it.
    if (Scene* scene = SceneOf(owner)) SequenceRunner::Of(*scene).Stop(handle);
}

void StopAllSequences(Component* owner) {
    if (Scene* scene = SceneOf(owner)) SequenceRunner::Of(*scene).StopOwnedBy(owner);
}
