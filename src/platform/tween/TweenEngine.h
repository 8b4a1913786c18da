#pragma once
// Tweens: a value moved from where it is to a target over a duration along an
// easing curve, in scaled time, advanced once per frame or, for a tween set to
// the physics step (SetUpdateFixed), once per physics step. Each tween is bound to a target object and is
// killed silently when that object is destroyed. A new tween of a property does
// not stop an earlier one; the later-created one writes last each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/tween/Ease.h"

class Object;
class Scene;
class Transform;
class TweenEngine;

namespace tween_detail {
struct Record;
}

/// A handle to a running tween, for chaining settings right after creation.
/// Every call is safe on a tween that has already ended.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<tween_detail::Record> record) : record_(std::move(record)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// Runs in real time, ignoring timeScale.
    Tween& SetUpdateUnscaled(bool unscaled = true);
    /// Advances on the physics steps, a step's length at a time: for what moves a physics body, so
    /// that it lands on the same step at any frame rate. Its completion runs inside the step.
    Tween& SetUpdateFixed(bool fixed = true);
    Tween& OnComplete(std::function<void()> callback);
    /// Ends the tween now; with `complete` it jumps to the end and calls its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::weak_ptr<tween_detail::Record> record_;
};

/// The tweens of one scene, owned by it (Scene::System).
class TweenEngine : public SceneSystem {
public:
    TweenEngine();
    ~TweenEngine() override;

    /// The engine of `scene`.
    static TweenEngine& Of(Scene& scene);

    /// A float tween through a setter; `from` is read when the tween starts running.
    /// `target` is the object whose destruction kills it (may be null: lives until done).
    Tween To(const Object* target, std::function<float()> getFrom, std::function<void(float)> set, float to,
             float duration);
    Tween To(const Object* target, std::function<Vector3()> getFrom, std::function<void(const Vector3&)> set,
             const Vector3& to, float duration);
    /// Rotation tweens turn the shortest way (quaternion slerp).
    Tween To(const Object* target, std::function<Quaternion()> getFrom,
             std::function<void(const Quaternion&)> set, const Quaternion& to, float duration);

    /// Advances every frame tween by the frame's scaled (or real) time; called once per frame.
    void Advance(float scaledDelta, float unscaledDelta);
    /// Advances every physics-step tween by one step; called at the start of every physics step.
    void AdvanceFixed(float step);
    /// Kills the tweens bound to `target`.
    void KillTweensOf(const Object* target, bool complete = false);
    void KillAll();
    size_t activeCount() const;

    void OnSceneClosing() override { KillAll(); }

private:
    Tween Add(std::shared_ptr<tween_detail::Record> record);
    /// Steps the tweens that advance on the physics step (`fixed`) or on the frame.
    void AdvanceWhere(bool fixed, float scaledDelta, float unscaledDelta);
    void RemoveEnded();

    // In creation order, so that the later tween of a property writes last.
    std::vector<std::shared_ptr<tween_detail::Record>> records_;
    size_t endedCount_ = 0;
    bool advancing_ = false;
};

// Transform tweens on the current scene's engine, each started by one call.
Tween TweenMove(Transform* t, const Vector3& to, float duration);
Tween TweenLocalMove(Transform* t, const Vector3& to, float duration);
Tween TweenMoveX(Transform* t, float to, float duration);
Tween TweenMoveY(Transform* t, float to, float duration);
Tween TweenMoveZ(Transform* t, float to, float duration);
Tween TweenLocalMoveX(Transform* t, float to, float duration);
Tween TweenLocalMoveY(Transform* t, float to, float duration);
Tween TweenLocalMoveZ(Transform* t, float to, float duration);
/// Euler angles in degrees; the rotation turns the shortest way.
Tween TweenRotate(Transform* t, const Vector3& eulerTo, float duration);
Tween TweenLocalRotate(Transform* t, const Vector3& eulerTo, float duration);
Tween TweenRotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween TweenLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween TweenScale(Transform* t, const Vector3& to, float duration);
Tween TweenScale(Transform* t, float to, float duration);
/// Any float through a getter and setter, bound to `target`'s life.
Tween TweenFloat(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
void KillTweens(const Object* target, bool complete = false);
