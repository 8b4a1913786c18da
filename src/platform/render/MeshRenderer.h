#pragma once
// Draws a mesh with a material at its transform. `sharedMaterial` is the designer's material,
// shared by every renderer using it; material() gives this renderer its own copy on first
// call (changing it changes only this renderer), and from then on sharedMaterial is that copy.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MeshSource.h"

class Material;

class MeshRenderer : public Component, public MeshSource {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    /// Designer field "mesh": a mesh asset name ("RoundedBox", "RingArc:degrees=6").
    Mesh* mesh = nullptr;
    /// Designer field "material": a material asset name.
    Material* sharedMaterial = nullptr;

    /// This renderer's own material, copied from sharedMaterial on first call; null without one.
    Material* material();
    /// True once material() made this renderer's own copy and it is still in use.
    bool hasOwnMaterial() const;

    void OnEnable() override;
    void OnDisable() override;

    /// The mesh drawn, which the object's MeshCollider also takes its hull from.
    const Mesh* shownMesh() const override { return mesh; }

private:
    friend struct MeshRendererFields;
    std::unique_ptr<Material> ownMaterial_;
};
