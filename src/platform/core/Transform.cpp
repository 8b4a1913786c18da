/*
 * Keeps each object's local pose and derives its world pose through the parent chain. Setters
 * store local values and mark the cached matrices from here down as stale; localToWorldMatrix
 * rebuilds them on demand, ancestors first. World setters convert into the parent's space and then
 * go through the local ones. SetParent also moves the unique_ptr that owns the object, between a
 * parent object and the scene's roots, while the links between transforms are plain pointers.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

// A scale safe to divide by: zero axes become tiny instead.
Vector3 NonZero(Vector3 s) {
    // A negative axis nearer zero than 1e-12 also comes out as positive 1e-12.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(s[i]) < 1e-12f) s[i] = 1e-12f;
    }
    return s;
}

}  // namespace

std::weak_ptr<LifeToken> Transform::LifeTokenOf() const {
    return gameObject_->LifeTokenOf();
}

// The walk stops at a transform already marked: reading a child's matrix first refreshes its
// ancestors, so below a stale transform the children are normally stale too.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    // Clearing the flag first gets past MarkDirty's early return, so the children are visited even
    // if this transform was already stale.
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Products of quaternions, as Rotate makes them, drift from unit length through rounding;
    // normalizing here keeps that from building up.
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied right to left: scale, then rotation, then translation.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // Composed from quaternions rather than read out of the matrix, so scale never enters it.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Undoes the parent's turn: with the parent at 90 degrees about an axis, a world rotation of
    // 120 about it is stored as 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    // Uses the rotation alone, so the vector's length stays the same whatever the scale.
    return glm::inverse(rotation()) * world;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Refuses a cycle. IsChildOf counts the transform itself, so parenting to itself ends here as
    // well.
    if (parent && parent->IsChildOf(this)) return;
    // The world pose must be read before detaching, which cuts the link to the old parent it
    // depends on.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* object = gameObject_;
    Scene* scene = object->scene();
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        owned = parent_->gameObject()->TakeChild(object);
    } else if (scene) {
        owned = scene->Detach(object);
    }
    if (!owned) return;
    if (parent) {
        parent->gameObject()->AdoptChild(std::move(owned), -1);
    } else if (scene) {
        scene->AttachRoot(std::move(owned));
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent of scale 4 is stored as 0.5.
        SetLocalScale(parent ? worldScale / NonZero(parent->lossyScale()) : worldScale);
    } else {
        // The local values stay, but the chain above them is new, so every cached matrix from here
        // down is out of date.
        dirty_ = false;
        MarkDirty();
    }
    object->RefreshActiveInHierarchy();
    NotifyParentChanged(*this);
}

void Transform::NotifyParentChanged(const Transform& moved) {
    for (const auto& component : moved.gameObject_->components())
        component->OnTransformParentChanged();
    for (const Transform* child : moved.children_)
        NotifyParentChanged(*child);
}

void Transform::AttachChild(Transform* child, int index) {
    child->parent_ = this;
    // An index out of range, such as -1, appends.
    if (index < 0 || index > childCount()) {
        children_.push_back(child);
    } else {
        children_.insert(children_.begin() + index, child);
    }
}

void Transform::DetachChild(Transform* child) {
    std::erase(children_, child);
    child->parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const Scene* scene = gameObject_->scene();
        if (!scene) return 0;
        const auto& roots = scene->roots();
        for (size_t i = 0; i < roots.size(); ++i) {
            if (roots[i].get() == gameObject_) return static_cast<int>(i);
        }
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts positions after the removal: in A B C, moving A to 1 leaves B C and then gives
// B A C. Among siblings an index past the end is clamped to the last place.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (Scene* scene = gameObject_->scene()) scene->AttachRoot(scene->Detach(gameObject_), index);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? childCount() : 1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (!child->gameObject_->IsAlive() || child->gameObject_->name != head) continue;
        if (slash == std::string_view::npos) return child;
        // Names may repeat, so a failed descent goes on to the next sibling: "a/b" finds b under a
        // second "a" when the first has none.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}
