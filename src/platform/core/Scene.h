#pragma once
// The one running scene: it owns the root objects, keeps the list of live
// components that the frame loop calls, runs pending Starts, and frees destroyed
// objects at the end of the frame. Lookups by name, tag and type see active,
// undestroyed objects only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneSystem.h"

class CloneMap;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene that the static helpers (Instantiate, Destroy, Find) act on:
    /// the most recently created one that still exists.
    static Scene* Current() { return current_; }

    /// A new empty active object, at the root or under `parent`.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Clones `original` (a template's object or a live one) under `parent`; with
    /// `worldStays` the clone keeps the original's world pose, else its local one.
    /// Awake and OnEnable run inside, in hierarchy order, for active clones.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldStays = false);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Marks an object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    /// Destroys every root object not kept with DontDestroyOnLoad, as a scene load does.
    void UnloadObjects();

    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    /// The same into `out`, whose capacity is kept: for code that asks every frame.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// The scene's `T` (a SceneSystem: sequences, tweens), made on first use.
    template <class T>
    T& System();

    // The frame loop's steps, in the order it calls them.
    void RunPendingStarts();
    void FixedUpdateAll();
    void UpdateAll();
    void LateUpdateAll();
    void SendApplicationPause(bool paused);
    void DestroyMarked();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Object life, driven by activation changes.
    void AdoptIntoScene(GameObject* object);
    void ActivateTree(GameObject* object);
    void DeactivateTree(GameObject* object);
    void AwakeAndEnable(Component* component);
    void DisableComponent(Component* component);
    void QueueStart(Component* component);
    void Register(Component* component);
    void MarkDestroyed(GameObject* object);
    void FreeObject(GameObject* object);
    void FreeComponent(Component* component);
    void EndComponentLife(Component* component);
    void StopSystemsOf(const Component& component);
    void CompactRegistry();
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map) const;
    /// The clone of `original` placed under `parent`, not yet awake.
    GameObject* CloneInto(const GameObject& original, Transform* parent);
    void CopyClonedFields(const GameObject& original, const CloneMap& map) const;
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void AttachRoot(std::unique_ptr<GameObject> object, int index = -1);
    template <class F>
    void ForEachLive(F&& f) const;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    size_t freedSlots_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    template <class T>
    struct Doomed {
        T* target;
        std::weak_ptr<LifeToken> token;  // expires if the target was freed with its parent
    };
    std::vector<Doomed<GameObject>> objectsToDestroy_;
    std::vector<Doomed<Component>> componentsToDestroy_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    Scene* previous_ = nullptr;
    static inline Scene* current_ = nullptr;
};

template <class F>
void Scene::ForEachLive(F&& f) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->IsAlive() && c->gameObject()->activeInHierarchy()) f(c);
    }
}

template <class T>
T& Scene::System() {
    for (const auto& system : systems_) {
        if (auto* t = dynamic_cast<T*>(system.get())) return *t;
    }
    auto made = std::make_unique<T>();
    T& t = *made;
    systems_.push_back(std::move(made));
    return t;
}

template <class T>
T* Scene::FindObjectOfType() const {
    for (Component* c : components_) {
        if (c && c->IsAlive() && c->gameObject()->activeInHierarchy() && c->enabled()) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    FindObjectsOfType(out);
    return out;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out) const {
    out.clear();
    for (Component* c : components_) {
        if (c && c->IsAlive() && c->gameObject()->activeInHierarchy() && c->enabled()) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
}

// The engine's static helpers, acting on the current scene.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
