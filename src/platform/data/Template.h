#pragma once
// A template: a prototype tree of objects read from designer data once and
// cloned into the scene as often as the game needs (obstacles, rings, menus).
// Its objects belong to no scene, so their components never run; a clone gets
// Awake and OnEnable inside Instantiate.

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class Template {
public:
    Template(std::string name, std::string file, std::unique_ptr<GameObject> root);
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The name it was loaded by: "Car", "UIPrefabs/MainMenu".
    const std::string& name() const { return name_; }
    /// The file it came from, as error lines name it: "assets/templates/Car.json".
    const std::string& file() const { return file_; }
    const GameObject& root() const { return *root_; }

private:
    friend class TemplateLoader;

    std::string name_;
    std::string file_;
    std::unique_ptr<GameObject> root_;
};

/// Clones the template into the current scene under `parent`, keeping the root's local pose.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
/// Clones the template into the current scene at a world pose.
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
