#pragma once
// A per-scene service from a module above core (the sequence runner, the tween engine). The
// scene owns one of each kind it is asked for and tells them about component life, so that core
// needs to know nothing of them.

class Component;

class SceneSystem {
public:
    SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;
    virtual ~SceneSystem() = default;

    /// `component` stops running: its object is deactivated, or it is being destroyed.
    virtual void OnComponentStopped(const Component& /*component*/) {}
    /// The scene is closing; its objects are destroyed right after this.
    virtual void OnSceneClosing() {}
};
