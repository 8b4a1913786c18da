/*
 * Owns the root objects and takes objects and components through their lives. AwakeAndEnable
 * registers a component and queues its Start; RunPendingStarts runs that, and only started
 * components get the update calls. Destroy merely marks and queues, and DestroyMarked later runs
 * the last callbacks and frees the memory. The registry components_ gives each awoken component a
 * numbered slot, which the type indexes store; a freed slot stays as a null hole until
 * CompactRegistry renumbers them.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"

// Scenes stack: the newest becomes the current one and remembers the one it replaced.
Scene::Scene() : previous_(current_) {
    current_ = this;
}

Scene::~Scene() {
    for (const auto& system : systems_)
        system->OnSceneClosing();
    // Destroy only marks and queues, so roots_ does not change under this loop. The callbacks run
    // in DestroyMarked, before current_ is handed back.
    for (const auto& root : roots_)
        Destroy(root.get());
    DestroyMarked();
    if (current_ == this) current_ = previous_;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* object = owned.get();
    object->scene_ = this;
    if (parent) {
        parent->gameObject()->AdoptChild(std::move(owned), -1);
    } else {
        AttachRoot(std::move(owned));
    }
    object->activeInHierarchy_ = object->ParentActive();
    return object;
}

// First pass of cloning: builds the objects and blank components and records each original with
// its copy in the map. The copies have no scene and are inactive, so no callback runs yet.
std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& original, CloneMap& map) const {
    auto copy = std::make_unique<GameObject>(original.name);
    copy->tag = original.tag;
    copy->activeSelf_ = original.activeSelf_;
    copy->activeInHierarchy_ = false;
    Transform& t = copy->transform_;
    t.localPosition_ = original.transform_.localPosition_;
    t.localRotation_ = original.transform_.localRotation_;
    t.localScale_ = original.transform_.localScale_;
    map.Add(&original, copy.get());
    for (const auto& c : original.components_) {
        if (!c->IsAlive()) continue;
        if (!c->type()) {
            spdlog::warn("object \"{}\": an unregistered component is not cloned", original.name);
            // CopyClonedFields skips the same components, because the map has no copy for them.
            continue;
        }
        auto component = c->type()->Create();
        component->enabled_ = c->enabled_;
        component->gameObject_ = copy.get();
        map.Add(c.get(), component.get());
        copy->components_.push_back(std::move(component));
    }
    for (Transform* child : original.transform_.children()) {
        if (!child->gameObject()->IsAlive()) continue;
        auto childCopy = CloneTree(*child->gameObject(), map);
        copy->transform_.AttachChild(&childCopy->transform_, -1);
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

// Second pass, run once the whole tree is copied. A field may refer to an object further on in the
// tree, whose copy would not yet be in the map during CloneTree.
void Scene::CopyClonedFields(const GameObject& original, const CloneMap& map) const {
    for (const auto& c : original.components_) {
        if (!c->IsAlive() || !c->type()) continue;
        Component* copy = map.Remap(c.get());
        c->type()->CopyFields(*copy, *c, map);
    }
    for (Transform* child : original.transform_.children()) {
        if (child->gameObject()->IsAlive()) CopyClonedFields(*child->gameObject(), map);
    }
}

// Returns the clone still inactive, so the callers can place it before ActivateTree runs Awake.
GameObject* Scene::CloneInto(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::unique_ptr<GameObject> owned = CloneTree(original, map);
    CopyClonedFields(original, map);
    GameObject* clone = owned.get();
    // Must come before attaching: AdoptChild leaves alone a child that already has a scene.
    AdoptIntoScene(clone);
    if (parent) {
        parent->gameObject()->AdoptChild(std::move(owned), -1);
    } else {
        AttachRoot(std::move(owned));
    }
    return clone;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent, bool worldStays) {
    GameObject* clone = CloneInto(original, parent);
    // The clone has the original's local values, which mean another place under another parent. A
    // root at x = 5 cloned under a plain parent at x = 10 would land at 15; this puts it back at
    // 5. Scale stays local.
    if (worldStays) {
        clone->transform_.SetPosition(original.transform_.position());
        clone->transform_.SetRotation(original.transform_.rotation());
    }
    ActivateTree(clone);
    return clone;
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    GameObject* clone = CloneInto(original, parent);
    clone->transform_.SetPositionAndRotation(position, rotation);
    ActivateTree(clone);
    return clone;
}

void Scene::AdoptIntoScene(GameObject* object) {
    object->scene_ = this;
    // ActivateTree returns early for an object already active, so a stale true here would keep its
    // components from waking.
    object->activeInHierarchy_ = false;
    for (Transform* child : object->transform_.children())
        AdoptIntoScene(child->gameObject());
}

void Scene::ActivateTree(GameObject* object) {
    if (!object->IsAlive() || object->activeInHierarchy_ || !object->activeSelf_ || !object->ParentActive())
        return;
    // Set before the callbacks: AwakeAndEnable reads it after Awake, and the children read it
    // through ParentActive.
    object->activeInHierarchy_ = true;
    // Awake may add components or children, so walk by index and by snapshot.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        // A callback may have switched the object off again; the remaining components then wait
        // for the next activation.
        if (!object->activeInHierarchy_) return;
        AwakeAndEnable(object->components_[i].get());
    }
    // Taken after the components have run, so children added by their Awake are included.
    const std::vector<Transform*> children = object->transform_.children();
    for (Transform* child : children) {
        if (object->activeInHierarchy_) ActivateTree(child->gameObject());
    }
}

void Scene::DeactivateTree(GameObject* object) {
    if (!object->activeInHierarchy_) return;
    // Cleared first, so OnDisable already sees the object as inactive and a nested call returns at
    // once.
    object->activeInHierarchy_ = false;
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        DisableComponent(c);
        StopSystemsOf(*c);
    }
    const std::vector<Transform*> children = object->transform_.children();
    for (Transform* child : children)
        DeactivateTree(child->gameObject());
}

// Awake runs once in a component's life, OnEnable each time it becomes enabled on an active
// object, and Start is queued until it has run.
void Scene::AwakeAndEnable(Component* c) {
    if (!c->IsAlive()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        // Registered before Awake, so components that Awake adds to active objects get later slots
        // and are updated after this one.
        Register(c);
        c->Awake();
        // Awake may have destroyed the component or deactivated its object; enabling is then left
        // to a later activation.
        if (!c->IsAlive() || !c->gameObject_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
    // enabled_ is read again because OnEnable may have changed it.
    if (c->enabled_ && !c->started_) QueueStart(c);
}

void Scene::DisableComponent(Component* c) {
    // Pairs the calls: OnDisable runs only after an OnEnable that has not been answered yet.
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

void Scene::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    // Queued as a Ref, so a component destroyed before its turn reads as null and is dropped.
    pendingStarts_.emplace_back(c);
}

void Scene::Register(Component* c) {
    c->registryIndex_ = static_cast<int32_t>(components_.size());
    components_.push_back(c);
    ForEachIndex([c](TypeIndex& index) {
        // New slots are the highest so far, so each index stays in order of registration.
        if (index.matches && index.matches(c)) index.slots.push_back(c->registryIndex_);
    });
}

template <class F>
void Scene::ForEachIndex(F&& f) {
    for (TypeIndex& index : typeIndexes_)
        f(index);
    for (TypeIndex* index : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
        f(*index);
}

uint8_t Scene::CallbacksOf(const Component* c) {
    // Without a registered type nothing tells which callbacks the component uses, so it is listed
    // for all of them.
    return c->type() ? c->type()->frameCallbacks : static_cast<uint8_t>(AllFrameCallbacks);
}

// Appends to the slots without clearing them, so the index must come in empty. Register keeps it
// up to date from then on.
void Scene::BuildTypeIndex(TypeIndex& index, bool (*matches)(const Component*)) const {
    index.matches = matches;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i] && matches(components_[i])) index.slots.push_back(static_cast<int32_t>(i));
    }
}

void Scene::RunPendingStarts() {
    // Works on a list of its own: a Start that creates components adds to pendingStarts_, and
    // those wait for the next call.
    std::vector<Ref<Component>> pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (const Ref<Component>& ref : pending) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks, or a component skipped here could never be queued again.
        c->startQueued_ = false;
        // A component disabled meanwhile is queued again when it is enabled.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void Scene::CallEach(const TypeIndex& index, void (Component::*callback)()) {
    // By index, and only those there at the start: a component registered meanwhile has not started.
    const size_t count = index.slots.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up afresh each time, since a callback may register components and make the
        // vectors reallocate. A freed slot reads as null.
        Component* c = components_[index.slots[i]];
        if (c && c->started_ && c->enabled_ && c->IsAlive() && c->gameObject_->activeInHierarchy_)
            (c->*callback)();
    }
}

void Scene::FixedUpdateAll() {
    CallEach(fixedUpdaters_, &Component::FixedUpdate);
}

void Scene::UpdateAll() {
    CallEach(updaters_, &Component::Update);
}

void Scene::LateUpdateAll() {
    CallEach(lateUpdaters_, &Component::LateUpdate);
}

void Scene::SendApplicationPause(bool paused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Unlike CallEach this does not ask for started_, so a component still waiting for its
        // Start hears the pause too.
        if (c && c->enabled_ && c->IsAlive() && c->gameObject_->activeInHierarchy_)
            c->OnApplicationPause(paused);
    }
}

// Marks the whole subtree at once, so every Ref into it reads null straight away, and a later
// Destroy of anything marked here returns early instead of queueing it twice.
void Scene::MarkDestroyed(GameObject* object) {
    object->MarkDead();
    object->destroyQueued_ = true;
    for (const auto& c : object->components_)
        c->MarkDead();
    for (Transform* child : object->transform_.children())
        MarkDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    MarkDestroyed(object);
    // The weak token shows DestroyMarked whether the target was freed along with its owner before
    // its own turn came.
    objectsToDestroy_.push_back({object, object->LifeTokenOf()});
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    component->MarkDead();
    componentsToDestroy_.push_back({component, component->LifeTokenOf()});
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root, the only place UnloadObjects looks, so keeping a child keeps its
    // whole tree.
    if (object) object->transform_.root()->gameObject()->dontDestroyOnLoad_ = true;
}

void Scene::UnloadObjects() {
    for (const auto& root : roots_) {
        if (!root->dontDestroyOnLoad_) Destroy(root.get());
    }
}

void Scene::StopSystemsOf(const Component& c) {
    for (const auto& system : systems_)
        system->OnComponentStopped(c);
}

// Ends a component's life without freeing it. OnDisable comes before OnDestroy, and a component
// that never awoke gets neither.
void Scene::EndComponentLife(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    StopSystemsOf(*c);
    if (c->registryIndex_ >= 0) {
        // The slot is emptied, not erased, because erasing would shift the numbers held by the
        // type indexes and the other components.
        components_[c->registryIndex_] = nullptr;
        c->registryIndex_ = -1;
        ++freedSlots_;
    }
}

// Runs the last callbacks, descendants before their parent. No memory is released here, so the
// objects of the tree still exist while OnDestroy runs.
void Scene::FreeObject(GameObject* object) {
    const std::vector<Transform*> children = object->transform_.children();
    for (Transform* child : children)
        FreeObject(child->gameObject());
    for (const auto& c : object->components_)
        EndComponentLife(c.get());
    object->activeInHierarchy_ = false;
}

void Scene::FreeComponent(Component* component) {
    EndComponentLife(component);
    auto& list = component->gameObject_->components_;
    // This frees the component, so it must come after its callbacks.
    std::erase_if(list, [component](const auto& c) { return c.get() == component; });
}

void Scene::DestroyMarked() {
    // OnDestroy may destroy more, so run until nothing is left.
    while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
        // Moved out first, since OnDestroy may add to the member lists; the outer loop picks up
        // what was added.
        auto components = std::move(componentsToDestroy_);
        componentsToDestroy_.clear();
        for (const auto& doomed : components) {
            if (!doomed.token.expired()) FreeComponent(doomed.target);
        }
        auto objects = std::move(objectsToDestroy_);
        objectsToDestroy_.clear();
        for (const auto& doomed : objects) {
            if (doomed.token.expired()) continue;
            GameObject* object = doomed.target;
            FreeObject(object);
            Transform* parent = object->transform_.parent();
            // Unlinks the object from its parent or from the roots; the subtree is freed when this
            // pointer goes out of scope.
            std::unique_ptr<GameObject> owned =
                parent ? parent->gameObject()->TakeChild(object) : Detach(object);
        }
    }
    // Compacts only when holes are many and exceed a quarter of the slots: with 500 slots, 125
    // holes are left alone and 126 are not.
    if (freedSlots_ > 64 && freedSlots_ * 4 > components_.size()) CompactRegistry();
}

// Closes the holes and keeps the order. Slots [A, null, B] become [A, B], B's number goes from 2
// to 1, and an index of {0, 1, 2} becomes {0, 1}. It must not run while CallEach is walking the
// slots.
void Scene::CompactRegistry() {
    int32_t next = 0;
    for (Component* c : components_) {
        if (c) c->registryIndex_ = next++;
    }
    // Has to happen before the nulls are erased, as the old slot numbers are only valid in the old
    // array.
    ForEachIndex([this](TypeIndex& index) {
        std::erase_if(index.slots, [this](int32_t slot) { return !components_[slot]; });
        for (int32_t& slot : index.slots)
            slot = components_[slot]->registryIndex_;
    });
    std::erase(components_, nullptr);
    freedSlots_ = 0;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

// A negative index, or one at or past the end, appends. Only the object's own parent link is
// cleared, so the caller must already have taken it out of its former parent.
void Scene::AttachRoot(std::unique_ptr<GameObject> object, int index) {
    if (!object) return;
    object->transform_.parent_ = nullptr;
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + index, std::move(object));
    }
}

namespace {

bool Visible(const GameObject* object) {
    return object->IsAlive() && object->activeInHierarchy();
}

template <class F>
GameObject* FindInTree(GameObject* object, F&& match) {
    // An inactive or destroyed object hides its whole subtree from the search.
    if (!Visible(object)) return nullptr;
    if (match(object)) return object;
    for (Transform* child : object->transform()->children()) {
        if (GameObject* found = FindInTree(child->gameObject(), match)) return found;
    }
    return nullptr;
}

template <class F>
void CollectInTree(GameObject* object, F&& match, std::vector<GameObject*>& out) {
    if (!Visible(object)) return;
    if (match(object)) out.push_back(object);
    for (Transform* child : object->transform()->children())
        CollectInTree(child->gameObject(), match, out);
}

}  // namespace

// With a slash, the first part must name a root and the rest is looked up below it: "A/B/C" seeks
// "B/C" under a root "A". Without one, the name matches at any depth, parents before their
// children.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : roots_) {
            if (!Visible(root.get()) || root->name != rootName) continue;
            Transform* found = root->transform()->Find(nameOrPath.substr(slash + 1));
            // When this root has no visible match, the search goes on to the next root of the same
            // name.
            if (found && Visible(found->gameObject())) return found->gameObject();
        }
        return nullptr;
    }
    for (const auto& root : roots_) {
        if (GameObject* found = FindInTree(root.get(), [&](GameObject* o) { return o->name == nameOrPath; }))
            return found;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& root : roots_) {
        if (GameObject* found = FindInTree(root.get(), [&](GameObject* o) { return o->tag == tag; }))
            return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& root : roots_)
        CollectInTree(
            root.get(), [&](GameObject* o) { return o->tag == tag; }, out);
    return out;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldStays) {
    // The clone joins the current scene, whichever scene the original is in, so there must be a
    // current one.
    return Scene::Current()->Instantiate(original, parent, worldStays);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Scene::Current()->Instantiate(original, position, rotation, parent);
}

void Destroy(GameObject* object) {
    // Uses the object's own scene, not the current one; a template's object has none and is left
    // alone.
    if (object && object->scene()) object->scene()->Destroy(object);
}

void Destroy(Component* component) {
    if (component && component->gameObject() && component->gameObject()->scene())
        component->gameObject()->scene()->Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && object->scene()) object->scene()->DontDestroyOnLoad(object);
}
