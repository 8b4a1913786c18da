/*
 * Keeps two matching records of the tree: children_ owns the child objects, while the transforms
 * hold the parent and child links. TakeChild and AdoptChild change both, so a child's owner and
 * its parent stay the same object. A change of active state passes through the scene when there is
 * one, so that callbacks run; without a scene only the flags change.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Scene.h"

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Children go first, then the components, while the transform is still whole.
    children_.clear();
    components_.clear();
}

bool GameObject::ParentActive() const {
    // An object without a parent counts as having an active one, so a root depends on its own
    // switch alone.
    const Transform* parent = transform_.parent();
    return !parent || parent->gameObject()->activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && ParentActive();
    if (now == activeInHierarchy_) return;
    if (!scene_) {
        // A template's objects never run callbacks.
        activeInHierarchy_ = now;
        for (Transform* child : transform_.children())
            child->gameObject()->RefreshActiveInHierarchy();
        return;
    }
    if (now) {
        scene_->ActivateTree(this);
    } else {
        scene_->DeactivateTree(this);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (!c->type_) c->type_ = ComponentRegistry::Find(std::type_index(typeid(*c)));
    components_.push_back(std::move(component));
    // On an inactive object the component just waits in components_ until ActivateTree reaches it.
    if (scene_ && activeInHierarchy_ && IsAlive()) scene_->AwakeAndEnable(c);
    return c;
}

std::unique_ptr<GameObject> GameObject::TakeChild(GameObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    transform_.DetachChild(&child->transform_);
    return owned;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    transform_.AttachChild(&child->transform_, index);
    // Objects that come with a scene already set skip this, which would clear activeInHierarchy_
    // throughout their subtree.
    if (scene_ && !child->scene_) scene_->AdoptIntoScene(child.get());
    children_.push_back(std::move(child));
}

GameObject* GameObject::CreateChild(std::string childName) {
    auto owned = std::make_unique<GameObject>(std::move(childName));
    GameObject* child = owned.get();
    child->scene_ = scene_;
    AdoptChild(std::move(owned), -1);
    // Set without ActivateTree, since a new child has no components to call.
    child->activeInHierarchy_ = child->ParentActive();
    return child;
}
