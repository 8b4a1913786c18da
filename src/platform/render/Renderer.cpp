#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <tuple>

#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlHandOff.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderSource.h"
#include "platform/render/StreamRenderer.h"

namespace {

/// What a mesh draw takes per instance: its place, and its material's value of the shader's
/// instance property.
struct Instance {
    Matrix4 model;
    Vector4 value;
};

/// The material's value of its shader's instance property (zero when the shader has none).
Vector4 InstanceValue(const Material& material) {
    const int property = material.shader()->instanceProperty();
    return property < 0 ? Vector4(0.0f) : material.GetVector(property);
}

/// True when draws of the two materials can share one instanced call: they look alike but for the
/// shader's instance property, which each instance carries.
bool InstancesAlike(const Material& a, const Material& b) {
    return &a == &b || a.LooksLike(b, a.shader()->instanceProperty());
}

struct MeshDraw {
    const Material* material;
    Shader* shader;
    const GpuMesh* mesh;
    const Mesh* source;
    const Matrix4* model;
    float depth;
    size_t look;  // Material::LookHash: renderers' own copies that look alike batch together
};

/// Opaque draws of small meshes whose materials differ at most in colour, placed in the world and
/// coloured on the CPU into the stream's range [firstIndex, firstIndex + indexCount).
struct MergedDraw {
    const Material* material;
    int firstIndex;
    int indexCount;
};

struct TransparentDraw {
    float depth;
    Material* material;
    const GpuMesh* mesh;   // null for streamed geometry
    const Matrix4* model;  // mesh draws: placed in the instance buffer once sorted
    int instance;          // mesh draws: index into the instance buffer
    int firstIndex;        // streamed draws: range in the stream's index buffer
    int indexCount;
};

/// What the renderer keeps between frames: GPU objects and reused scratch arrays.
struct FrameState {
    GpuMeshCache meshes;
    RenderTarget target;
    unsigned int generation = 0;
    GLuint instanceBuffer = 0;
    GLuint streamVao = 0, streamVertices = 0, streamIndices = 0;
    GLuint emptyVao = 0;

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> merging;
    std::vector<MergedDraw> merged;
    std::vector<MeshDraw> transparentMeshes;
    std::vector<TransparentDraw> transparent;
    std::vector<Instance> instances;
    StreamGeometry stream;
    std::vector<uint32_t> orderedIndices;

    int drawCalls = 0, visible = 0, culled = 0;
    long long triangles = 0;
    // What is bound, to skip redundant state changes within a frame.
    Shader* shader = nullptr;
    const Material* material = nullptr;

    void ResetForContext() {
        meshes.Forget();
        target.Forget();
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &streamVao);
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &streamVertices);
        glGenBuffers(1, &streamIndices);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices);
        constexpr GLsizei stride = sizeof(StreamVertex);
        const std::tuple<GLuint, GLint, size_t> layout[] = {
            {VertexSlot::Position, 3, offsetof(StreamVertex, position)},
            {VertexSlot::Normal, 3, offsetof(StreamVertex, normal)},
            {VertexSlot::Uv, 2, offsetof(StreamVertex, uv)},
            {VertexSlot::Color, 4, offsetof(StreamVertex, color)}};
        for (const auto& [slot, size, offset] : layout) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        }
        glBindVertexArray(0);
        generation = GlContext::Generation();
    }
};

FrameState& State() {
    static FrameState state;
    return state;
}

/// Warns once per message: the renderer's oddities would otherwise repeat every frame.
void WarnOnce(const char* message) {
    LogOnce(message, "renderer: {}", message);
}

struct Frustum {
    Vector4 planes[6];

    explicit Frustum(const Matrix4& viewProjection) {
        const Matrix4 t = glm::transpose(viewProjection);  // rows of the matrix
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vector4& p : planes)
            p /= glm::length(Vector3(p));
    }
    bool Sees(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

void SetFrameGlobals(const Camera& camera, const Matrix4& viewProjection) {
    Shader::SetGlobalMatrix("_ViewProj", viewProjection);
    // The sky reconstructs view directions; leaving the translation out keeps them precise.
    Matrix4 rotationOnly = camera.worldToCameraMatrix();
    rotationOnly[3] = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    Shader::SetGlobalMatrix("_SkyInvViewProj", glm::inverse(camera.projectionMatrix() * rotationOnly));
    Shader::SetGlobalVector("_CameraPos", Vector4(camera.transform()->position(), 1.0f));

    const Light* light = Light::main();
    Vector3 direction = light ? light->direction() : glm::normalize(Vector3(0.35f, -1.0f, 0.55f));
    Color color = light ? light->color * light->intensity : Color(0.75f);
    Color ambient = light ? light->ambientColor : Color(0.46f, 0.47f, 0.56f, 1.0f);
    Shader::SetGlobalVector("_LightDir", Vector4(direction, 0.0f));
    Shader::SetGlobalColor("_LightColor", color);
    Shader::SetGlobalColor("_AmbientColor", ambient);

    Shader::SetGlobalColor("_FogColor", RenderSettings::fogColor);
    bool fog = RenderSettings::fog;
    Shader::SetGlobalFloat("_FogStart", fog ? RenderSettings::fogStartDistance : 1e9f);
    Shader::SetGlobalFloat("_FogEnd", fog ? RenderSettings::fogEndDistance : 2e9f);
    Shader::SetGlobalFloat("_FogDensity", fog ? RenderSettings::fogDensity : 0.0f);
    Shader::SetGlobalFloat("_Time", static_cast<float>(Time::time));
}

void UploadUniforms(const Shader& shader, const Material& material) {
    for (const Shader::Uniform& u : shader.uniforms()) {
        const Material::Property* own = material.FindProperty(u.property);
        if (u.kind == Shader::UniformKind::Mat4) {
            if (const Matrix4* m = Shader::GlobalMatrix(u.property))
                glUniformMatrix4fv(u.location, 1, GL_FALSE, &(*m)[0][0]);
            continue;
        }
        if (u.kind == Shader::UniformKind::Sampler) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
            glBindTexture(GL_TEXTURE_2D, own ? own->texture : 0);
            continue;
        }
        const Vector4* global = own ? nullptr : Shader::GlobalVector(u.property);
        Vector4 v = own ? own->value : global ? *global : shader.DefaultValue(u.property);
        switch (u.kind) {
            case Shader::UniformKind::Float:
                glUniform1f(u.location, v.x);
                break;
            case Shader::UniformKind::Vec2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case Shader::UniformKind::Vec3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            default:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
        }
    }
}

void ApplyFixedState(const Material& material) {
    switch (material.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:  // shaders output premultiplied colour
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
    if (material.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(material.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

/// Binds the material's program, state and properties; false when its shader cannot draw.
bool UseMaterial(FrameState& f, const Material& material, bool forceCullOff = false) {
    Shader* shader = material.shader();
    if (!shader) return false;
    if (shader != f.shader) {
        if (!shader->Use()) return false;
        f.shader = shader;
        f.material = nullptr;
    }
    if (&material != f.material) {
        ApplyFixedState(material);
        UploadUniforms(*shader, material);
        f.material = &material;
    }
    if (forceCullOff) glDisable(GL_CULL_FACE);
    return true;
}

void PointInstancesAt(size_t firstInstance) {
    const size_t first = firstInstance * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            VertexSlot::Model + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<void*>(first + offsetof(Instance, model) + column * sizeof(Vector4)));
    glVertexAttribPointer(VertexSlot::Instance, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(first + offsetof(Instance, value)));
}

void DrawSky(FrameState& f) {
    Material* sky = RenderSettings::skybox;
    if (!sky || !sky->shader() || sky->shader()->name() != "Sky") return;
    if (!UseMaterial(f, *sky)) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(f.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++f.drawCalls;
    ++f.triangles;
    glEnable(GL_DEPTH_TEST);
    f.material = nullptr;  // the fixed state above differs from the material's
}

void CollectMeshes(FrameState& f, Scene& scene, const Frustum& frustum, const Vector3& eye,
                   const Vector3& forward) {
    for (MeshRenderer* renderer : RenderList<MeshRenderer>::items()) {
        if (renderer->gameObject()->scene() != &scene) continue;
        Material* material = renderer->sharedMaterial;
        Mesh* mesh = renderer->mesh;
        if (!material || !mesh || !material->shader()) continue;
        if (mesh->version() == 0 && !mesh->positions.empty())
            WarnOnce("a mesh built in code was never MarkChanged(); it is not drawn");
        const Matrix4& model = renderer->transform()->localToWorldMatrix();
        const MeshBounds& bounds = mesh->bounds();
        Vector3 centre = Vector3(model * Vector4(bounds.Center(), 1.0f));
        float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        if (!frustum.Sees(centre, glm::length(bounds.Extents()) * scale)) {
            ++f.culled;
            continue;
        }
        const GpuMesh* gpu = f.meshes.Get(*mesh);
        if (!gpu) continue;
        ++f.visible;
        MeshDraw draw{
            material,
            material->shader(),
            gpu,
            mesh,
            &model,
            glm::dot(centre - eye, forward),
            material->transparent() ? 0 : material->LookHash(material->shader()->instanceProperty())};
        (material->transparent() ? f.transparentMeshes : f.opaque).push_back(draw);
    }
}

// Up to this many vertices a run of one mesh costs less placed on the CPU than a draw call of its own.
constexpr size_t MergedRunVertices = 1200;

int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

/// Every mesh shader multiplies `_Color` by the vertex colour, so a colour can move into the vertices.
bool ColoursByVertex(const Shader& shader) {
    const auto& uniforms = shader.uniforms();
    return std::any_of(uniforms.begin(), uniforms.end(),
                       [](const Shader::Uniform& u) { return u.property == ColorId(); });
}

/// How many draws from `first` on are one mesh with alike materials: one instanced call.
size_t OpaqueRun(const std::vector<MeshDraw>& draws, size_t first) {
    size_t end = first + 1;
    while (end < draws.size() && draws[end].mesh == draws[first].mesh &&
           InstancesAlike(*draws[end].material, *draws[first].material))
        ++end;
    return end - first;
}

/// Appends the mesh placed by `model` (normals as the vertex shader turns them) and tinted by `colour`.
void AppendPlaced(StreamGeometry& out, const Mesh& mesh, const Matrix4& model, const Color& colour) {
    const auto base = static_cast<uint32_t>(out.vertices.size());
    const glm::mat3 m(model);
    const Vector3 invScale2 =
        1.0f /
        glm::max(Vector3(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])), Vector3(1e-8f));
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up;
        out.vertices.push_back({Vector3(model * Vector4(mesh.positions[i], 1.0f)), m * (normal * invScale2),
                                i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f),
                                (i < mesh.colors.size() ? mesh.colors[i] : Vector4(1.0f)) * colour});
    }
    for (uint32_t index : mesh.indices)
        out.indices.push_back(base + index);
}

/// True when the run's draws all give the shader's instance property one value: placed on the CPU,
/// a vertex has no instance to carry it, so a run that differs in it stays instanced.
bool OneInstanceValue(const std::vector<MeshDraw>& draws, size_t first, size_t run) {
    if (draws[first].shader->instanceProperty() < 0) return true;
    const Vector4 value = InstanceValue(*draws[first].material);
    return std::all_of(draws.begin() + static_cast<std::ptrdiff_t>(first),
                       draws.begin() + static_cast<std::ptrdiff_t>(first + run), [&](const MeshDraw& d) {
                           return d.material == draws[first].material || InstanceValue(*d.material) == value;
                       });
}

/// Moves the opaque draws of small runs into one streamed draw per look apart from colour.
void MergeSmallRuns(FrameState& f) {
    size_t kept = 0;
    for (size_t i = 0, run = 1; i < f.opaque.size(); i += run) {
        run = OpaqueRun(f.opaque, i);
        const MeshDraw& head = f.opaque[i];
        const bool small =
            head.material->renderQueue == Material::OpaqueQueue && ColoursByVertex(*head.shader) &&
            run * head.source->positions.size() <= MergedRunVertices && OneInstanceValue(f.opaque, i, run);
        for (size_t k = i; k < i + run; ++k) {
            if (small)
                f.merging.push_back(f.opaque[k]);
            else
                f.opaque[kept++] = f.opaque[k];
        }
    }
    f.opaque.resize(kept);
    // Looks alike but for colour side by side: their hash leaves the colour out.
    for (MeshDraw& draw : f.merging)
        draw.look = draw.material->LookHash(ColorId());
    std::sort(f.merging.begin(), f.merging.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return std::make_tuple(a.shader->sortOrder(), a.look) <
               std::make_tuple(b.shader->sortOrder(), b.look);
    });
    for (const MeshDraw& draw : f.merging) {
        const int first = static_cast<int>(f.stream.indices.size());
        AppendPlaced(f.stream, *draw.source, *draw.model, draw.material->GetVector(ColorId()));
        const int count = static_cast<int>(f.stream.indices.size()) - first;
        if (!f.merged.empty() && f.merged.back().material->LooksLike(*draw.material, ColorId()))
            f.merged.back().indexCount += count;
        else
            f.merged.push_back({draw.material, first, count});
    }
}

void BuildOpaqueBatches(FrameState& f) {
    // By numbers the run gives alike every time (the mesh by its vertex array's name, not its
    // address), so that touching surfaces of a frame are drawn in the same order on every run.
    std::sort(f.opaque.begin(), f.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return std::make_tuple(a.material->renderQueue, a.shader->sortOrder(), a.look, a.mesh->vao,
                               a.material->id()) < std::make_tuple(b.material->renderQueue,
                                                                   b.shader->sortOrder(), b.look, b.mesh->vao,
                                                                   b.material->id());
    });
    MergeSmallRuns(f);
    for (const MeshDraw& draw : f.opaque)
        f.instances.push_back({*draw.model, InstanceValue(*draw.material)});
}

void CollectTransparent(FrameState& f, Scene& scene, const StreamRenderer::View& view) {
    for (const MeshDraw& draw : f.transparentMeshes) {
        f.transparent.push_back(
            {draw.depth, const_cast<Material*>(draw.material), draw.mesh, draw.model, 0, 0, 0});
    }
    for (StreamRenderer* renderer : RenderList<StreamRenderer>::items()) {
        if (renderer->gameObject()->scene() != &scene) continue;
        Material* material = renderer->streamMaterial();
        if (!material || !material->shader()) continue;
        size_t first = f.stream.indices.size();
        renderer->BuildGeometry(view, f.stream);
        int count = static_cast<int>(f.stream.indices.size() - first);
        if (count == 0) continue;
        float depth = glm::dot(renderer->sortPoint() - view.position, view.forward);
        f.transparent.push_back({depth, material, nullptr, nullptr, 0, static_cast<int>(first), count});
    }
    std::stable_sort(f.transparent.begin(), f.transparent.end(),
                     [](const TransparentDraw& a, const TransparentDraw& b) {
                         if (a.material->renderQueue != b.material->renderQueue)
                             return a.material->renderQueue < b.material->renderQueue;
                         return a.depth > b.depth;
                     });
    // In drawing order, so that neighbours of one material and mesh make one instanced draw, and
    // streamed neighbours of one material one range of indices (after the merged opaque draws').
    const size_t mergedIndices =
        f.merged.empty() ? 0 : static_cast<size_t>(f.merged.back().firstIndex + f.merged.back().indexCount);
    // Only the streamed draws' indices move; the merged opaque ones before them stay in place.
    f.orderedIndices.clear();
    for (TransparentDraw& draw : f.transparent) {
        if (draw.mesh) {
            draw.instance = static_cast<int>(f.instances.size());
            f.instances.push_back({*draw.model, InstanceValue(*draw.material)});
            continue;
        }
        const auto first = f.stream.indices.begin() + draw.firstIndex;
        draw.firstIndex = static_cast<int>(mergedIndices + f.orderedIndices.size());
        f.orderedIndices.insert(f.orderedIndices.end(), first, first + draw.indexCount);
    }
    const auto tail = f.stream.indices.begin() + static_cast<std::ptrdiff_t>(mergedIndices);
    std::copy(f.orderedIndices.begin(), f.orderedIndices.end(), tail);
    f.stream.indices.resize(mergedIndices + f.orderedIndices.size());
}

/// How many draws from `first` on are one call: mesh draws of one mesh (their materials alike but
/// for the instance property), or streamed draws (whose indices follow one another) with alike
/// materials.
size_t TransparentRun(const std::vector<TransparentDraw>& draws, size_t first) {
    const TransparentDraw& head = draws[first];
    size_t end = first + 1;
    auto alike = [&head](const Material& m) {
        return head.mesh ? InstancesAlike(m, *head.material)
                         : &m == head.material || m.LooksLike(*head.material);
    };
    while (end < draws.size() && draws[end].mesh == head.mesh && alike(*draws[end].material))
        ++end;
    return end - first;
}

void UploadFrameBuffers(FrameState& f) {
    glBindBuffer(GL_ARRAY_BUFFER, f.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(Instance)),
                 f.instances.empty() ? nullptr : f.instances.data(), GL_STREAM_DRAW);
    if (f.stream.indices.empty()) return;
    glBindVertexArray(f.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, f.streamVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.stream.vertices.size() * sizeof(StreamVertex)),
                 f.stream.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.stream.indices.size() * sizeof(uint32_t)),
                 f.stream.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

/// Streamed geometry has no per-instance matrix: it is already in world space.
void UseIdentityModel() {
    const Vector4 identity[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4fv(VertexSlot::Model + column, &identity[column][0]);
}

/// A streamed draw's material gives its instance property as a constant attribute.
void UseInstanceValueOf(const Material& material) {
    const Vector4 value = InstanceValue(material);
    glVertexAttrib4fv(VertexSlot::Instance, &value[0]);
}

void DrawMerged(FrameState& f) {
    UseIdentityModel();
    glBindVertexArray(f.streamVao);
    for (const MergedDraw& draw : f.merged) {
        if (!UseMaterial(f, *draw.material)) continue;
        UseInstanceValueOf(*draw.material);  // one value for the whole draw: they look alike but for colour
        for (const Shader::Uniform& u : f.shader->uniforms())  // the colours are in the vertices
            if (u.property == ColorId()) glUniform4f(u.location, 1.0f, 1.0f, 1.0f, 1.0f);
        f.material = nullptr;
        glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(draw.firstIndex) * sizeof(uint32_t)));
        ++f.drawCalls;
        f.triangles += draw.indexCount / 3;
    }
}

void DrawOpaque(FrameState& f) {
    bool mergedDrawn = false;
    for (size_t i = 0, run = 1; i < f.opaque.size(); i += run) {
        const MeshDraw& first = f.opaque[i];
        run = OpaqueRun(f.opaque, i);
        const size_t end = i + run;
        // The merged draws are all of the opaque queue.
        if (!mergedDrawn && first.material->renderQueue > Material::OpaqueQueue) {
            DrawMerged(f);
            mergedDrawn = true;
        }
        if (UseMaterial(f, *first.material)) {
            glBindBuffer(GL_ARRAY_BUFFER, f.instanceBuffer);
            glBindVertexArray(first.mesh->vao);
            PointInstancesAt(i);
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - i));
            ++f.drawCalls;
            f.triangles +=
                static_cast<long long>(first.mesh->indexCount / 3) * static_cast<long long>(end - i);
        }
    }
    if (!mergedDrawn) DrawMerged(f);
}

void DrawTransparent(FrameState& f) {
    UseIdentityModel();
    for (size_t i = 0, run = 1; i < f.transparent.size(); i += run) {
        const TransparentDraw& draw = f.transparent[i];
        run = TransparentRun(f.transparent, i);
        if (!UseMaterial(f, *draw.material, draw.mesh == nullptr)) continue;
        if (draw.mesh) {
            glBindVertexArray(draw.mesh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, f.instanceBuffer);
            PointInstancesAt(static_cast<size_t>(draw.instance));
            // Instances draw in order, so the run keeps its back-to-front order.
            glDrawElementsInstanced(GL_TRIANGLES, draw.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(run));
            f.triangles += static_cast<long long>(draw.mesh->indexCount / 3) * static_cast<long long>(run);
        } else {
            UseInstanceValueOf(*draw.material);
            int indexCount = 0;
            for (size_t k = i; k < i + run; ++k)
                indexCount += f.transparent[k].indexCount;
            glBindVertexArray(f.streamVao);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(draw.firstIndex) * sizeof(uint32_t)));
            f.triangles += indexCount / 3;
            f.material = nullptr;  // cull state was forced off
        }
        ++f.drawCalls;
    }
}

// Templates and code find meshes and materials by name from the start.
[[maybe_unused]] const bool loadersInstalled = [] {
    Renderer::InstallAssetLoaders();
    return true;
}();

}  // namespace

void Renderer::InstallAssetLoaders() {
    MeshLibrary::Install();
    MaterialLibrary::Install();
}

int Renderer::drawCalls() {
    return State().drawCalls;
}

long long Renderer::triangles() {
    return State().triangles;
}

int Renderer::visibleRenderers() {
    return State().visible;
}

int Renderer::culledRenderers() {
    return State().culled;
}

void Renderer::Render(Scene& scene) {
    FrameState& f = State();
    f.drawCalls = f.visible = f.culled = 0;
    f.triangles = 0;
    if (!GlContext::IsCurrent()) {
        WarnOnce("no GL context; nothing is drawn");
        return;
    }
    if (f.generation != GlContext::Generation()) f.ResetForContext();
    f.shader = nullptr;
    f.material = nullptr;

    const int screenWidth = std::max(Screen::width, 1), screenHeight = std::max(Screen::height, 1);
    RenderSize size = RenderSettings::ResolutionFor(screenWidth, screenHeight);
    bool offscreen =
        (size.width != screenWidth || size.height != screenHeight) && f.target.Bind(size.width, size.height);
    if (!offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        size = {screenWidth, screenHeight};
    }
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from outside (left-handed coordinates)

    Camera* camera = Camera::main();
    if (!camera) WarnOnce("no enabled camera; the frame is cleared only");
    Color background = camera ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const Matrix4 viewProjection = camera->viewProjectionMatrix();
        SetFrameGlobals(*camera, viewProjection);
        DrawSky(f);

        const Transform& eye = *camera->transform();
        StreamRenderer::View view{eye.position(), glm::normalize(eye.right()), glm::normalize(eye.up()),
                                  glm::normalize(eye.forward())};
        f.opaque.clear();
        f.merging.clear();
        f.merged.clear();
        f.transparentMeshes.clear();
        f.transparent.clear();
        f.instances.clear();
        f.stream.Clear();
        CollectMeshes(f, scene, Frustum(viewProjection), view.position, view.forward);
        BuildOpaqueBatches(f);
        CollectTransparent(f, scene, view);
        UploadFrameBuffers(f);
        DrawOpaque(f);
        DrawTransparent(f);
    }

    if (offscreen) f.target.BlitToScreen(screenWidth, screenHeight);
    GlHandOff::Leave(screenWidth, screenHeight);
}
