#pragma once
// The base of every behaviour attached to a game object. The engine calls the
// virtual callbacks in a fixed order: Awake and OnEnable when the object first
// becomes active (inside Instantiate), Start once before the first Update or
// FixedUpdate, then FixedUpdate per physics step, Update and LateUpdate per
// frame, OnDisable/OnDestroy at deactivation and at the end of the destroying frame.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/DataOrigin.h"
#include "platform/core/Object.h"

class GameObject;
class Transform;
class Collider;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// The registered type (name and designer fields), or null for unregistered types.
    const ComponentType* type() const { return type_; }

    /// Where designer data last set this component's fields; null for one made in code. Clones share
    /// their original's.
    const DataOrigin* origin() const { return origin_.get(); }
    void SetOrigin(std::shared_ptr<const DataOrigin> origin) { origin_ = std::move(origin); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    /// Whether this component's trigger callbacks could act on a touch with `other`. The physics
    /// only tests a trigger pair for overlap while a component on either side hears the other, so a
    /// type that overrides the callbacks says here whom it listens to (SaysWhomItHears checks
    /// it where components are made). By default nobody.
    virtual bool HearsTrigger(const Collider& /*other*/) const { return false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The object, or one of its ancestors, was moved under another parent.
    virtual void OnTransformParentChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend struct ComponentType;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;
    bool destroyQueued_ = false;
    int32_t registryIndex_ = -1;
    std::shared_ptr<const DataOrigin> origin_;
};

/// The per-frame callbacks a component type overrides, so that the scene calls only those.
enum FrameCallbacks : uint8_t {
    FixedUpdateCallback = 1,
    UpdateCallback = 2,
    LateUpdateCallback = 4,
    AllFrameCallbacks = FixedUpdateCallback | UpdateCallback | LateUpdateCallback,
};

template <class T>
constexpr uint8_t FrameCallbacksOf() {
    using Callback = void (Component::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Callback> ? 0 : FixedUpdateCallback) |
           (std::is_same_v<decltype(&T::Update), Callback> ? 0 : UpdateCallback) |
           (std::is_same_v<decltype(&T::LateUpdate), Callback> ? 0 : LateUpdateCallback);
}

/// False for a component type that overrides a trigger callback but not HearsTrigger, whose
/// callbacks would then never hear a touch that nothing else listens for.
template <class T>
constexpr bool SaysWhomItHears() {
    using Callback = void (Component::*)(Collider*);
    const bool listens = !std::is_same_v<decltype(&T::OnTriggerEnter), Callback> ||
                         !std::is_same_v<decltype(&T::OnTriggerStay), Callback> ||
                         !std::is_same_v<decltype(&T::OnTriggerExit), Callback>;
    return !listens ||
           !std::is_same_v<decltype(&T::HearsTrigger), bool (Component::*)(const Collider&) const>;
}
