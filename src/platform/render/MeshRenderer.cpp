/*
 * Registers the renderer's fields, enters it in the draw list while enabled, and moves it from a
 * shared material to a private copy, with sharedMaterial as the pointer that is drawn in both
 * cases.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/RenderList.h"

struct MeshRendererFields {
    /// The material field: a clone of a renderer that owns its material gets its own copy of
    /// it (the original's copy dies with the original), otherwise both share the asset.
    static FieldInfo Material() {
        FieldInfo info = Field("material", &MeshRenderer::sharedMaterial);
        info.copy = [](Component& dst, const Component& src, const CloneMap&) {
            auto& to = static_cast<MeshRenderer&>(dst);
            const auto& from = static_cast<const MeshRenderer&>(src);
            if (from.hasOwnMaterial()) {
                to.ownMaterial_ = std::make_unique<::Material>(*from.ownMaterial_);
                to.sharedMaterial = to.ownMaterial_.get();
            } else {
                to.ownMaterial_.reset();
                to.sharedMaterial = from.sharedMaterial;
            }
        };
        return info;
    }
};

REGISTER_COMPONENT(MeshRenderer, Field("mesh", &MeshRenderer::mesh), MeshRendererFields::Material());

// Defined here, where Material is a complete type, because the header only forward-declares it and
// unique_ptr must be able to delete it.
MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::material() {
    if (!sharedMaterial) return nullptr;
    if (!hasOwnMaterial()) {
        ownMaterial_ = std::make_unique<Material>(*sharedMaterial);
        ownMaterial_->name = sharedMaterial->name + " (Instance)";
        // Drawing reads sharedMaterial, and this match also makes later calls return the same
        // copy.
        sharedMaterial = ownMaterial_.get();
    }
    return ownMaterial_.get();
}

bool MeshRenderer::hasOwnMaterial() const {
    // Assigning another sharedMaterial makes this false, and the next material() call then
    // replaces the old copy.
    return ownMaterial_ && sharedMaterial == ownMaterial_.get();
}

void MeshRenderer::OnEnable() {
    // Add does not check for duplicates and Remove erases one entry, so the two calls must pair
    // up.
    RenderList<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    RenderList<MeshRenderer>::Remove(this);
}
