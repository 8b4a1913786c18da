#pragma once
// How a surface is drawn: a built-in shader, its named properties (colours, floats,
// vectors, textures) and the blend/cull/queue state. Designer materials load from
// assets/materials/NAME.json (see MaterialLibrary); a renderer's own instance is a copy.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

class Shader;

enum class BlendMode { Opaque, Alpha, Additive };
ENUM_NAMES(BlendMode, {BlendMode::Opaque, "Opaque"}, {BlendMode::Alpha, "Alpha"},
           {BlendMode::Additive, "Additive"});

enum class CullMode { Back, Front, Off };
ENUM_NAMES(CullMode, {CullMode::Back, "Back"}, {CullMode::Front, "Front"}, {CullMode::Off, "Off"});

class Material {
public:
    /// Draw order: opaque meshes first (front to back by batch), then transparent ones back to front.
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    /// A material using the built-in shader `shaderName` (unknown names log once and draw nothing).
    explicit Material(std::string_view shaderName = "Lit");
    /// An alpha-blended, two-sided material in the transparent queue (effects' built-in looks).
    static Material Transparent(std::string_view shaderName, std::string materialName);
    /// Copies shader, properties and state; the copy gets its own identity for batching.
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;
    /// Opaque writes depth; Alpha and Additive blend premultiplied colour and draw in the
    /// transparent queue unless renderQueue says otherwise.
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    /// Smaller draws first; OpaqueQueue by default, TransparentQueue for blended materials.
    int renderQueue = OpaqueQueue;

    void SetShader(std::string_view shaderName);
    const std::string& shaderName() const { return shaderName_; }
    /// Null when the shader name is unknown.
    Shader* shader() const { return shader_; }
    bool transparent() const { return renderQueue > (OpaqueQueue + TransparentQueue) / 2; }

    /// Each setter also takes a property id (Shader::PropertyToID), for code that sets it every frame.
    void SetColor(std::string_view property, const Color& value) { SetVector(property, value); }
    void SetFloat(std::string_view property, float value) { SetVector(property, Vector4(value)); }
    void SetFloat(int propertyId, float value) { SetVector(propertyId, Vector4(value)); }
    void SetVector(std::string_view property, const Vector4& value);
    void SetVector(int propertyId, const Vector4& value);
    /// GL texture name for a sampler property (the text shader's _MainTex).
    void SetTexture(std::string_view property, unsigned int texture);
    /// The material's value, else the global one, else the shader's default.
    Color GetColor(std::string_view property) const { return GetVector(property); }
    float GetFloat(std::string_view property) const { return GetVector(property).x; }
    Vector4 GetVector(std::string_view property) const;
    Vector4 GetVector(int propertyId) const;
    /// True when this material itself sets the property.
    bool HasProperty(std::string_view property) const;

    struct Property {
        int id;
        Vector4 value;
        unsigned int texture;
    };
    const std::vector<Property>& properties() const { return properties_; }
    const Property* FindProperty(int id) const;
    /// A number unique to this material object, for sorting draws into batches.
    uint64_t id() const { return id_; }
    /// True when the two draw alike: the same shader, state and property values (the name aside),
    /// so one draw call can take both materials' renderers. A property `ignored` (an id) may differ
    /// or be missing on either side.
    bool LooksLike(const Material& other, int ignored = -1) const;
    /// Equal for materials that look alike (with the same `ignored`), whatever order their
    /// properties were set in.
    size_t LookHash(int ignored = -1) const;

private:
    Property& Slot(int id);

    std::string shaderName_;
    Shader* shader_ = nullptr;
    std::vector<Property> properties_;
    uint64_t id_;
};
