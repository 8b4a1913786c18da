#include "platform/tween/TweenEngine.h"

// Each tween is one heap record shared with its handles by weak_ptr, so a handle
// outliving its tween reads as inactive. The engine walks the records by index in
// creation order; records that end are only marked, and swept after the walk, so
// callbacks may create or kill tweens at any time. A frame's work per tween is a
// liveness check of the target, one easing evaluation and one setter call.

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace tween_detail {

/// The way from the start value to the target.
template <class T>
struct Span {
    T from{};
    T to{};
    void Begin(const T& start) { from = start; }
    T At(float eased) const { return from + (to - from) * eased; }
};

/// Rotations turn the shortest way: the target is taken on the start's hemisphere.
/// Eased values outside [0, 1] (Back, Elastic) carry on along the same arc.
template <>
struct Span<Quaternion> {
    Quaternion from{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion to{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion end{1.0f, 0.0f, 0.0f, 0.0f};
    float angle = 0.0f;
    float inverseSin = 0.0f;

    void Begin(const Quaternion& start) {
        from = start;
        const float cosine = glm::dot(from, to);
        end = cosine < 0.0f ? -to : to;
        // Nearly equal rotations: sin(angle) is too small to divide by, a straight blend is exact enough.
        angle = std::fabs(cosine) > 0.9995f ? 0.0f : std::acos(std::fabs(cosine));
        inverseSin = angle > 0.0f ? 1.0f / std::sin(angle) : 0.0f;
    }
    Quaternion At(float eased) const {
        if (angle == 0.0f) return glm::normalize(from + (end - from) * eased);
        return glm::normalize(from * (std::sin((1.0f - eased) * angle) * inverseSin) +
                              end * (std::sin(eased * angle) * inverseSin));
    }
};

struct Record {
    virtual ~Record() = default;
    /// Reads the start value, when the tween starts running.
    virtual void Begin() = 0;
    virtual void Apply(float eased) = 0;
    /// Writes the target value exactly.
    virtual void ApplyEnd() = 0;

    void Bind(const Object* object) {
        target = object;
        if (!object) return;
        life = object->LifeTokenOf();
        token = life.lock().get();
    }
    bool TargetAlive() const { return !token || (!life.expired() && token->alive); }

    const Object* target = nullptr;
    std::weak_ptr<LifeToken> life;
    /// Read only while `life` has not expired; null for an unbound tween.
    const LifeToken* token = nullptr;
    std::function<void()> onComplete;
    float duration = 0.0f;
    /// Seconds still to wait before starting.
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = DefaultEase;
    bool unscaled = false;
    /// Advances on the physics steps instead of the frames.
    bool fixed = false;
    bool started = false;
    bool ended = false;
};

template <class T, class Setter>
struct ValueRecord final : Record {
    void Begin() override { span.Begin(get()); }
    void Apply(float eased) override { set(span.At(eased)); }
    void ApplyEnd() override { set(span.to); }

    std::function<T()> get;
    Setter set;
    Span<T> span;
};

namespace {

/// Ends a tween; with `complete` (and a live target) it lands on the target and calls back once.
void Finish(Record& r, bool complete) {
    r.ended = true;
    if (!complete || !r.TargetAlive()) return;
    r.ApplyEnd();
    if (r.onComplete) {
        // Moved out first: the callback may kill or create tweens, this one included.
        std::function<void()> callback = std::move(r.onComplete);
        r.onComplete = nullptr;
        callback();
    }
}

void Step(Record& r, float dt) {
    if (!r.started) {
        r.delay -= dt;
        if (r.delay > 0.0f) return;
        // The part of the frame after the delay counts toward the tween.
        dt = -r.delay;
        r.started = true;
        r.Begin();
    }
    r.elapsed += dt;
    if (r.elapsed >= r.duration) {
        Finish(r, true);
    } else {
        r.Apply(Evaluate(r.ease, r.elapsed / r.duration));
    }
}

template <class T, class Setter>
std::shared_ptr<Record> MakeRecord(const Object* target, std::function<T()> get, Setter set, const T& to,
                                   float duration) {
    auto record = std::make_shared<ValueRecord<T, Setter>>();
    record->get = std::move(get);
    record->set = std::move(set);
    record->span.to = to;
    record->duration = std::max(duration, 0.0f);
    record->Bind(target);
    return record;
}

}  // namespace

}  // namespace tween_detail

using tween_detail::Record;

Tween& Tween::SetEase(Ease ease) {
    if (auto r = record_.lock()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto r = record_.lock(); r && !r->started) r->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetUpdateUnscaled(bool unscaled) {
    if (auto r = record_.lock()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetUpdateFixed(bool fixed) {
    if (auto r = record_.lock()) r->fixed = fixed;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto r = record_.lock(); r && !r->ended) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto r = record_.lock();
    if (r && !r->ended) tween_detail::Finish(*r, complete);
}

bool Tween::IsActive() const {
    auto r = record_.lock();
    return r && !r->ended;
}

TweenEngine::TweenEngine() = default;
TweenEngine::~TweenEngine() = default;

Tween TweenEngine::To(const Object* target, std::function<float()> getFrom, std::function<void(float)> set,
                      float to, float duration) {
    if (!getFrom || !set) return Add(nullptr);
    return Add(tween_detail::MakeRecord(target, std::move(getFrom), std::move(set), to, duration));
}

Tween TweenEngine::To(const Object* target, std::function<Vector3()> getFrom,
                      std::function<void(const Vector3&)> set, const Vector3& to, float duration) {
    if (!getFrom || !set) return Add(nullptr);
    return Add(tween_detail::MakeRecord(target, std::move(getFrom), std::move(set), to, duration));
}

Tween TweenEngine::To(const Object* target, std::function<Quaternion()> getFrom,
                      std::function<void(const Quaternion&)> set, const Quaternion& to, float duration) {
    if (!getFrom || !set) return Add(nullptr);
    return Add(
        tween_detail::MakeRecord(target, std::move(getFrom), std::move(set), glm::normalize(to), duration));
}

Tween TweenEngine::Add(std::shared_ptr<Record> record) {
    if (!record) {
        LogOnce("tween not started: it needs both a getter and a setter");
        return {};
    }
    Tween handle(record);
    records_.push_back(std::move(record));
    return handle;
}

void TweenEngine::Advance(float scaledDelta, float unscaledDelta) {
    AdvanceWhere(false, scaledDelta, unscaledDelta);
}

void TweenEngine::AdvanceFixed(float step) {
    AdvanceWhere(true, step, step);
}

void TweenEngine::AdvanceWhere(bool fixed, float scaledDelta, float unscaledDelta) {
    advancing_ = true;
    // Tweens created during the walk (in a callback) start with the next frame or step.
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[i];
        if (r.fixed != fixed && !r.ended) continue;
        if (r.ended) {
            ++endedCount_;
        } else if (!r.TargetAlive()) {
            r.ended = true;
            ++endedCount_;
        } else {
            tween_detail::Step(r, r.unscaled ? unscaledDelta : scaledDelta);
            if (r.ended) ++endedCount_;
        }
    }
    advancing_ = false;
    RemoveEnded();
}

void TweenEngine::RemoveEnded() {
    if (endedCount_ == 0 || advancing_) return;
    std::erase_if(records_, [](const auto& r) { return r->ended; });
    endedCount_ = 0;
}

void TweenEngine::KillTweensOf(const Object* target, bool complete) {
    if (!target) return;
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[i];
        if (r.target == target && !r.ended) tween_detail::Finish(r, complete);
    }
}

void TweenEngine::KillAll() {
    for (const auto& r : records_)
        r->ended = true;
    if (!advancing_) records_.clear();
}

TweenEngine& TweenEngine::Of(Scene& scene) {
    return scene.System<TweenEngine>();
}

size_t TweenEngine::activeCount() const {
    return std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->ended; });
}

namespace {

// The current scene's engine for tweening `t`, or null (said once) when there is none.
TweenEngine* EngineFor(const Transform* t) {
    if (!t) {
        LogOnce("transform tween not started: no transform given");
        return nullptr;
    }
    Scene* scene = Scene::Current();
    if (!scene) LogOnce("transform tween not started: no scene");
    return scene ? &TweenEngine::Of(*scene) : nullptr;
}

Tween Move(Transform* t, bool local, const Vector3& to, float duration) {
    TweenEngine* engine = EngineFor(t);
    if (!engine) return {};
    return engine->To(
        t->gameObject(),
        std::function<Vector3()>([t, local] { return local ? t->localPosition() : t->position(); }),
        std::function<void(const Vector3&)>(
            [t, local](const Vector3& p) { local ? t->SetLocalPosition(p) : t->SetPosition(p); }),
        to, duration);
}

Tween MoveAxis(Transform* t, bool local, int axis, float to, float duration) {
    TweenEngine* engine = EngineFor(t);
    if (!engine) return {};
    return engine->To(t->gameObject(), std::function<float()>([t, local, axis] {
                          return (local ? t->localPosition() : t->position())[axis];
                      }),
                      std::function<void(float)>([t, local, axis](float v) {
                          Vector3 p = local ? t->localPosition() : t->position();
                          p[axis] = v;
                          local ? t->SetLocalPosition(p) : t->SetPosition(p);
                      }),
                      to, duration);
}

Tween Turn(Transform* t, bool local, const Quaternion& to, float duration) {
    TweenEngine* engine = EngineFor(t);
    if (!engine) return {};
    return engine->To(
        t->gameObject(),
        std::function<Quaternion()>([t, local] { return local ? t->localRotation() : t->rotation(); }),
        std::function<void(const Quaternion&)>(
            [t, local](const Quaternion& q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); }),
        to, duration);
}

}  // namespace

Tween TweenMove(Transform* t, const Vector3& to, float duration) {
    return Move(t, false, to, duration);
}
Tween TweenLocalMove(Transform* t, const Vector3& to, float duration) {
    return Move(t, true, to, duration);
}
Tween TweenMoveX(Transform* t, float to, float duration) {
    return MoveAxis(t, false, 0, to, duration);
}
Tween TweenMoveY(Transform* t, float to, float duration) {
    return MoveAxis(t, false, 1, to, duration);
}
Tween TweenMoveZ(Transform* t, float to, float duration) {
    return MoveAxis(t, false, 2, to, duration);
}
Tween TweenLocalMoveX(Transform* t, float to, float duration) {
    return MoveAxis(t, true, 0, to, duration);
}
Tween TweenLocalMoveY(Transform* t, float to, float duration) {
    return MoveAxis(t, true, 1, to, duration);
}
Tween TweenLocalMoveZ(Transform* t, float to, float duration) {
    return MoveAxis(t, true, 2, to, duration);
}

Tween TweenRotate(Transform* t, const Vector3& eulerTo, float duration) {
    return Turn(t, false, Rotation::Euler(eulerTo), duration);
}
Tween TweenLocalRotate(Transform* t, const Vector3& eulerTo, float duration) {
    return Turn(t, true, Rotation::Euler(eulerTo), duration);
}
Tween TweenRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    return Turn(t, false, to, duration);
}
Tween TweenLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    return Turn(t, true, to, duration);
}

Tween TweenScale(Transform* t, const Vector3& to, float duration) {
    TweenEngine* engine = EngineFor(t);
    if (!engine) return {};
    return engine->To(t->gameObject(), std::function<Vector3()>([t] { return t->localScale(); }),
                      std::function<void(const Vector3&)>([t](const Vector3& s) { t->SetLocalScale(s); }), to,
                      duration);
}

Tween TweenScale(Transform* t, float to, float duration) {
    return TweenScale(t, Vector3(to), duration);
}

Tween TweenFloat(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    Scene* scene = Scene::Current();
    if (!scene) {
        LogOnce("float tween not started: no scene");
        return {};
    }
    return TweenEngine::Of(*scene).To(target, std::move(get), std::move(set), to, duration);
}

void KillTweens(const Object* target, bool complete) {
    if (Scene* scene = Scene::Current()) TweenEngine::Of(*scene).KillTweensOf(target, complete);
}
