#pragma once
// The base of every behaviour attached to a game object. The engine calls the
// virtual callbacks in a fixed order: Awake and OnEnable when the object first
// becomes active (inside Instantiate), Start once before the first Update or
// FixedUpdate, then FixedUpdate per physics step, Update and LateUpdate per
// frame, OnDisable/OnDestroy at deactivation and at the end of the destroying frame.

#include <cstdint>
#include <memory>
#include <string>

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
