/*
 * Links a component's enabled flag to its game object's state and passes effective changes on to
 * the scene.
 */
#include "platform/core/Component.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

Transform* Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
    // Without a scene, before awakening, or on an inactive or dead object, only the flag changes.
    if (!scene || !awoken_ || !gameObject_->activeInHierarchy() || !IsAlive()) return;
    if (enabled) {
        scene->AwakeAndEnable(this);
    } else {
        scene->DisableComponent(this);
    }
}
