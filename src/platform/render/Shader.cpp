/*
 * Turns the built-in shader sources into linked GL programs and keeps the table that numbers
 * property names for the whole run. A name becomes an index into parallel arrays, so a draw can
 * fetch globals and defaults by integer. Shader objects are created together on the first Find(),
 * but each compiles only on its first Use(). Programs belong to one GL context: when
 * GlContext::Generation() changes, the next Use() compiles again, while ids, globals and Shader
 * pointers carry on.
 */
#include "platform/render/Shader.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/render/GlContext.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/ShaderSource.h"

namespace {

/// Lets the id table be searched with a string_view, so looking a name up never allocates.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// An id indexes all three vectors, so they must grow together. An empty optional means no global
// was set, which is different from a global of zero.
struct Properties {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names;
    std::vector<std::optional<Vector4>> globalVectors;
    std::vector<std::optional<Matrix4>> globalMatrices;
};

Properties& Props() {
    static Properties properties;
    return properties;
}

// Held by pointer, so what Find() hands out does not depend on where the vector keeps its
// elements.
std::vector<std::unique_ptr<Shader>>& Shaders() {
    static std::vector<std::unique_ptr<Shader>> shaders;
    return shaders;
}

// Types not listed, such as int or mat3, give nullopt, and Compile() then leaves them out of
// uniforms_.
std::optional<Shader::UniformKind> KindOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
            return Shader::UniformKind::Float;
        case GL_FLOAT_VEC2:
            return Shader::UniformKind::Vec2;
        case GL_FLOAT_VEC3:
            return Shader::UniformKind::Vec3;
        case GL_FLOAT_VEC4:
            return Shader::UniformKind::Vec4;
        case GL_FLOAT_MAT4:
            return Shader::UniformKind::Mat4;
        case GL_SAMPLER_2D:
            return Shader::UniformKind::Sampler;
        default:
            return std::nullopt;
    }
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    Properties& p = Props();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    // The next id is the number of names so far: with three known, the fourth gets 3. Ids are
    // never freed or reused.
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    p.globalVectors.emplace_back();
    p.globalMatrices.emplace_back();
    return id;
}

// An id that was never handed out makes at() throw; a negative one does too, since it converts to
// a huge index.
const std::string& Shader::PropertyName(int id) {
    return Props().names.at(static_cast<size_t>(id));
}

void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    // Registers a new name if need be, so the slot written next exists.
    int id = PropertyToID(name);
    Props().globalVectors[static_cast<size_t>(id)] = value;
}

void Shader::SetGlobalMatrix(std::string_view name, const Matrix4& value) {
    int id = PropertyToID(name);
    Props().globalMatrices[static_cast<size_t>(id)] = value;
}

// The pointer leads into the vector, which registering another name may reallocate, so use it
// before then.
const Vector4* Shader::GlobalVector(int id) {
    auto& values = Props().globalVectors;
    if (id < 0 || static_cast<size_t>(id) >= values.size() || !values[static_cast<size_t>(id)])
        return nullptr;
    return &*values[static_cast<size_t>(id)];
}

const Matrix4* Shader::GlobalMatrix(int id) {
    auto& values = Props().globalMatrices;
    if (id < 0 || static_cast<size_t>(id) >= values.size() || !values[static_cast<size_t>(id)])
        return nullptr;
    return &*values[static_cast<size_t>(id)];
}

Shader* Shader::Find(std::string_view name) {
    auto& shaders = Shaders();
    if (shaders.empty()) {
        // Numbers follow the order of ShaderSource::All(): Lit is 0, Sky 5.
        int order = 0;
        for (const ShaderSource& source : ShaderSource::All())
            shaders.push_back(std::unique_ptr<Shader>(new Shader(source, order++)));
    }
    for (auto& shader : shaders)
        if (shader->name() == name) return shader.get();
    return nullptr;
}

// Reads the sources, not Shaders(), so it works before the first Find().
std::vector<std::string_view> Shader::Names() {
    std::vector<std::string_view> names;
    for (const ShaderSource& source : ShaderSource::All())
        names.push_back(source.name);
    return names;
}

// Keeps a reference to the source, which must therefore outlive the shader; those from
// ShaderSource::All() are static.
Shader::Shader(const ShaderSource& source, int sortOrder)
    : source_(source),
      name_(source.name),
      sortOrder_(sortOrder),
      instanceProperty_(source.instanceProperty.empty() ? -1 : PropertyToID(source.instanceProperty)) {
    for (const auto& [property, value] : source.defaults)
        defaults_.emplace_back(PropertyToID(property), value);
}

Vector4 Shader::DefaultValue(int id) const {
    for (const auto& [property, value] : defaults_)
        if (property == id) return value;
    return Vector4(0.0f);
}

bool Shader::Use() {
    if (generation_ != GlContext::Generation()) {
        // A new context: the old program died with the old one.
        program_ = 0;
        // A failure is remembered for one context only; a new one gets another try.
        failed_ = false;
        generation_ = GlContext::Generation();
    }
    if (failed_) return false;
    if (program_ == 0 && !Compile()) {
        failed_ = true;
        return false;
    }
    glUseProgram(program_);
    return true;
}

bool Shader::Compile() {
    std::string error;
    const GLuint program = ProgramCache::Link(source_.vertex, source_.fragment, error);
    if (!program) {
        spdlog::error("shader {}: {}", name_, error);
        return false;
    }

    uniforms_.clear();
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the current program, so this must come before the loop.
    glUseProgram(program);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        std::optional<UniformKind> kind = KindOf(type);
        if (!kind) continue;
        Uniform uniform{PropertyToID(name), glGetUniformLocation(program, name), *kind, -1};
        // Samplers take units 0, 1, 2 in the order GL lists them. The program stores the unit, so
        // it is set just once here.
        if (*kind == UniformKind::Sampler) {
            uniform.textureUnit = nextUnit++;
            glUniform1i(uniform.location, uniform.textureUnit);
        }
        uniforms_.push_back(uniform);
    }
    program_ = program;
    return true;
}
