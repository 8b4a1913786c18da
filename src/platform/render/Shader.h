#pragma once
// A built-in GPU program and the shader properties it reads. Properties are named
// uniforms ("_Color", "_FogStart"); a draw takes each one from its material when the
// material sets it, else from the global value (Shader::SetGlobal*, used for fog, the
// light and the camera), else from the shader's own default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

struct ShaderSource;

class Shader {
public:
    /// A property's number, the same for the same name for the whole run.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    static void SetGlobalColor(std::string_view name, const Color& value) { SetGlobalVector(name, value); }
    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalVector(name, Vector4(value)); }
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4& value);
    /// The global value of a property, or null when none was set.
    static const Vector4* GlobalVector(int id);
    static const Matrix4* GlobalMatrix(int id);

    /// The built-in shader "Lit", "Dissolve", "Sky", "Unlit", "Particle" or "Text"; null if unknown.
    static Shader* Find(std::string_view name);
    /// Names of the built-in shaders, for error messages.
    static std::vector<std::string_view> Names();

    const std::string& name() const { return name_; }
    /// The shader's value for a property no material or global sets (zero when it lists none).
    Vector4 DefaultValue(int id) const;
    /// Makes the program current, compiling it in the current GL context on first use. False when
    /// it does not compile (logged once); the draw is then skipped.
    bool Use();

    enum class UniformKind { Float, Vec2, Vec3, Vec4, Mat4, Sampler };
    struct Uniform {
        int property;
        int location;
        UniformKind kind;
        int textureUnit;  // samplers only
    };
    /// The active uniforms of the compiled program (valid after a successful Use()).
    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    /// The property read per instance (ShaderSource::instanceProperty), -1 for none.
    int instanceProperty() const { return instanceProperty_; }
    /// A stable number for sorting draws by program.
    int sortOrder() const { return sortOrder_; }

private:
    explicit Shader(const ShaderSource& source, int sortOrder);
    bool Compile();

    const ShaderSource& source_;
    std::string name_;
    int sortOrder_;
    int instanceProperty_;
    unsigned int program_ = 0;
    unsigned int generation_ = 0;
    bool failed_ = false;
    std::vector<Uniform> uniforms_;
    std::vector<std::pair<int, Vector4>> defaults_;
};
