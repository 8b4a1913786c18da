/*
 * Keeps a material's properties in an unsorted list searched by id, each entry holding both a
 * vector and a texture name. Setters go through Slot(), which finds or adds the entry; reads fall
 * back from the list to the global value and then to the shader's default. LooksLike() and
 * LookHash() have to agree, so a field mixed into the hash must also be compared.
 */
#include "platform/render/Material.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <functional>

#include "platform/render/Shader.h"

namespace {

// Atomic, so materials constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextMaterialId{1};

}  // namespace

Material::Material(std::string_view shaderName) : id_(nextMaterialId.fetch_add(1)) {
    SetShader(shaderName);
}

Material::Material(const Material& other)
    : name(other.name),
      blend(other.blend),
      cull(other.cull),
      renderQueue(other.renderQueue),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      properties_(other.properties_),
      id_(nextMaterialId.fetch_add(1)) {}

// The target keeps its own id_, since two live materials must not share one.
Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    name = other.name;
    blend = other.blend;
    cull = other.cull;
    renderQueue = other.renderQueue;
    shaderName_ = other.shaderName_;
    shader_ = other.shader_;
    properties_ = other.properties_;
    return *this;
}

void Material::SetShader(std::string_view shaderName) {
    shaderName_ = std::string(shaderName);
    shader_ = Shader::Find(shaderName);
    if (!shader_) spdlog::error("material {}: unknown shader \"{}\"; it will not draw", name, shaderName_);
}

// The reference is good only until the next Slot() call, which may grow the vector and move its
// entries.
Material::Property& Material::Slot(int id) {
    for (Property& p : properties_)
        if (p.id == id) return p;
    properties_.push_back(Property{id, Vector4(0.0f), 0});
    return properties_.back();
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    SetVector(Shader::PropertyToID(property), value);
}

void Material::SetVector(int propertyId, const Vector4& value) {
    Slot(propertyId).value = value;
}

void Material::SetTexture(std::string_view property, unsigned int texture) {
    Slot(Shader::PropertyToID(property)).texture = texture;
}

const Material::Property* Material::FindProperty(int id) const {
    for (const Property& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

Vector4 Material::GetVector(std::string_view property) const {
    return GetVector(Shader::PropertyToID(property));
}

// An entry made by SetTexture() alone holds a zero vector, and that zero is returned here ahead of
// any global or default.
Vector4 Material::GetVector(int id) const {
    if (const Property* p = FindProperty(id)) return p->value;
    if (const Vector4* global = Shader::GlobalVector(id)) return *global;
    return shader_ ? shader_->DefaultValue(id) : Vector4(0.0f);
}

bool Material::HasProperty(std::string_view property) const {
    return FindProperty(Shader::PropertyToID(property)) != nullptr;
}

bool Material::LooksLike(const Material& other, int ignored) const {
    if (shader_ != other.shader_ || blend != other.blend || cull != other.cull ||
        renderQueue != other.renderQueue)
        return false;
    // Every property of `a` but the ignored one is on `b` with the same value.
    auto within = [ignored](const Material& a, const Material& b) {
        for (const Property& p : a.properties_) {
            if (p.id == ignored) continue;
            const Property* q = b.FindProperty(p.id);
            if (!q || q->value != p.value || q->texture != p.texture) return false;
        }
        return true;
    };
    // Slot() keeps ids unique, so equal counts and a one-way check suffice when nothing is
    // ignored. With an ignored id the counts may differ: {1, 2} against {1}, ignoring 2, must
    // match, so both directions are checked instead.
    if (ignored < 0) return properties_.size() == other.properties_.size() && within(*this, other);
    return within(*this, other) && within(other, *this);
}

size_t Material::LookHash(int ignored) const {
    auto mix = [](size_t seed, size_t value) {
        return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    };
    // The shader by its number, not its address: the renderer sorts by this hash, and a frame must
    // draw in the same order on every run.
    const auto shader = static_cast<size_t>(shader_ ? shader_->sortOrder() + 1 : 0);
    // A missing shader enters as 0 and sort order 0 as 1, which keeps the two apart.
    size_t hash = mix(mix(mix(shader, static_cast<size_t>(blend)), static_cast<size_t>(cull)),
                      static_cast<size_t>(renderQueue));
    // Summed, so the order the properties were set in does not matter.
    size_t properties = 0;
    for (const Property& p : properties_) {
        // Skipping adds nothing to the sum, so a material without the ignored property hashes like
        // one that has it.
        if (p.id == ignored) continue;
        size_t one = mix(std::hash<int>()(p.id), std::hash<unsigned int>()(p.texture));
        for (int c = 0; c < 4; ++c)
            one = mix(one, std::hash<float>()(p.value[c]));
        properties += one;
    }
    return mix(hash, properties);
}

Material Material::Transparent(std::string_view shaderName, std::string materialName) {
    Material m(shaderName);
    m.name = std::move(materialName);
    m.blend = BlendMode::Alpha;
    // Blend mode alone does not make transparent() true; it tests the queue, and 3000 lies above
    // the midpoint of 2500.
    m.renderQueue = TransparentQueue;
    m.cull = CullMode::Off;
    return m;
}
