/*
 * Copies a part's dissolve value, and on request its world position, into its renderer's material.
 * Start finds the material and writes once; Update then repeats the write each frame, because
 * other code and tweens change Value directly without telling this component.
 */
#include "ring/AnimateCutout.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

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
    // The property ids are looked up once and shared by all parts.
    static const int cutoffId = Shader::PropertyToID("_DissolveCutoff");
    static const int objectWorldPosId = Shader::PropertyToID("_Dissolve_ObjectWorldPos");
    if (!material) return;
    material->SetFloat(cutoffId, Value);
    if (updateGI) material->SetVector(objectWorldPosId, Vector4(transform()->position(), 0.0f));
}
