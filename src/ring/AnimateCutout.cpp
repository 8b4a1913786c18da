#include "ring/AnimateCutout.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

REGISTER_COMPONENT(AnimateCutout, Field("updateGI", &AnimateCutout::updateGI),
                   Field("Value", &AnimateCutout::Value));

void AnimateCutout::Start() {
    mRenderer = gameObject()->GetComponentInChildren<MeshRenderer>(true);
    material = mRenderer ? mRenderer->material() : nullptr;
    Apply();
}

void AnimateCutout::Update() {
    Apply();
}

void AnimateCutout::Apply() {
    if (!material) return;
    material->SetFloat("_DissolveCutoff", Value);
    if (updateGI) material->SetVector("_Dissolve_ObjectWorldPos", Vector4(transform()->position(), 0.0f));
}
