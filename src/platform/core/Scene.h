#pragma once
// The one running scene: it owns the root objects, keeps the list of live
// components that the frame loop calls, runs pending Starts, and frees destroyed
// objects at the end of the frame. Lookups by name, tag and type see active,
// undestroyed objects only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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

    /// The registry slots of the components that are a `T`, in registry order: each type that is
    /// looked up gets its list on the first lookup, and Register keeps it from then on, so a
    /// lookup made every frame visits its few components instead of casting every one. A freed
    /// component's slot reads null until CompactRegistry renumbers the slots.
    struct TypeIndex {
        bool (*matches)(const Component*) = nullptr;
        std::vector<int32_t> slots;
    };
    template <class T>
    const std::vector<int32_t>& SlotsOf() const;
    void BuildTypeIndex(TypeIndex& index, bool (*matches)(const Component*)) const;
    /// Calls `f` with every kept list of slots: the types looked up and the frame callbacks.
    template <class F>
    void ForEachIndex(F&& f);
    /// The frame callbacks `c`'s type overrides; every one for a type that is not registered.
    static uint8_t CallbacksOf(const Component* c);
    /// Calls `callback` on the started, enabled, active components of `index`, in registry order,
    /// leaving out those registered meanwhile.
    void CallEach(const TypeIndex& index, void (Component::*callback)());
    /// A number of its own for each type that is looked up, the index into typeIndexes_.
    template <class T>
    static size_t TypeSlot();
    /// Whether `c` can be found now: alive, active in the hierarchy and enabled.
    static bool Findable(const Component* c);
    template <class T>
    static T* As(Component* c);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    size_t freedSlots_ = 0;
    mutable std::vector<TypeIndex> typeIndexes_;
    // The components whose type overrides each frame callback: most override none, and the frame
    // loop need not visit them thrice a frame.
    TypeIndex fixedUpdaters_{[](const Component* c) { return (CallbacksOf(c) & FixedUpdateCallback) != 0; },
                             {}};
    TypeIndex updaters_{[](const Component* c) { return (CallbacksOf(c) & UpdateCallback) != 0; }, {}};
    TypeIndex lateUpdaters_{[](const Component* c) { return (CallbacksOf(c) & LateUpdateCallback) != 0; },
                            {}};
    static inline std::atomic<size_t> typeSlots_ = 0;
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
size_t Scene::TypeSlot() {
    static const size_t slot = typeSlots_++;
    return slot;
}

template <class T>
const std::vector<int32_t>& Scene::SlotsOf() const {
    const size_t slot = TypeSlot<T>();
    if (slot >= typeIndexes_.size()) typeIndexes_.resize(slot + 1);
    TypeIndex& index = typeIndexes_[slot];
    if (!index.matches) {
        BuildTypeIndex(index, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    return index.slots;
}

inline bool Scene::Findable(const Component* c) {
    return c && c->IsAlive() && c->gameObject()->activeInHierarchy() && c->enabled();
}

template <class T>
T* Scene::As(Component* c) {
    // Indexed components are known to be a T: only an interface beside Component needs the cast.
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* Scene::FindObjectOfType() const {
    for (const int32_t slot : SlotsOf<T>()) {
        if (Component* c = components_[slot]; Findable(c)) return As<T>(c);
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
    for (const int32_t slot : SlotsOf<T>()) {
        if (Component* c = components_[slot]; Findable(c)) out.push_back(As<T>(c));
    }
}

// The engine's static helpers, acting on the current scene.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
