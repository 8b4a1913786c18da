/*
 * Holds a prototype tree and clones it through the current scene, so a scene must be current when
 * either Instantiate is called.
 */
#include "platform/data/Template.h"

#include "platform/core/Scene.h"

// Takes ownership of the tree; root must not be null, because root() dereferences it.
Template::Template(std::string name, std::string file, std::unique_ptr<GameObject> root)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}

GameObject* Instantiate(const Template& original, Transform* parent) {
    return Scene::Current()->Instantiate(original.root(), parent);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Scene::Current()->Instantiate(original.root(), position, rotation, parent);
}
