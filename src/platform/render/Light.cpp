/*
 * Enabled lights add themselves to the shared RenderList and leave it when disabled, so main()
 * just takes the front entry. The direction is worked out from the transform on each call, not
 * stored.
 */
#include "platform/render/Light.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"

REGISTER_COMPONENT(Light, Field("color", &Light::color), Field("intensity", &Light::intensity),
                   Field("ambientColor", &Light::ambientColor));

Light* Light::main() {
    const auto& lights = RenderList<Light>::items();
    return lights.empty() ? nullptr : lights.front();
}

Vector3 Light::direction() const {
    return glm::normalize(transform()->forward());
}

void Light::OnEnable() {
    RenderList<Light>::Add(this);
}

void Light::OnDisable() {
    RenderList<Light>::Remove(this);
}
