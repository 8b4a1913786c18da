#pragma once
// Dissolves a ring part in and out: writes its cutoff into the part's own
// material instance every frame (0 fully shown, 1 fully dissolved).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Material;
class MeshRenderer;

class AnimateCutout : public Component {
public:
    /// Also feed the object's world position to the material, for a noise that moves with the part.
    bool updateGI = false;
    /// The part's renderer, cached before the first frame.
    Ref<MeshRenderer> mRenderer;
    /// That renderer's own material instance, so each part has its own cutoff.
    Material* material = nullptr;
    /// The dissolve cutoff: 0 fully shown, 1 fully dissolved.
    float Value = 1.0f;

    void Start() override;
    void Update() override;

private:
    void Apply();
};
