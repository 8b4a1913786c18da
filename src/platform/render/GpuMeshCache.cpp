/*
 * Turns a CPU mesh into a vertex array plus vertex and index buffers when it is first asked for,
 * and refills the same GL objects when the mesh's version moves on. Get finds the entry by the
 * mesh's address and hands a new or stale one to Upload, which records the version it copied. Once
 * the context is gone, Forget has to be used rather than Release, because the saved names belonged
 * to that context.
 */
#include "platform/render/GpuMeshCache.h"

#include <GLES3/gl3.h>

#include <vector>

#include "platform/core/Mesh.h"
#include "platform/render/GlContext.h"
#include "platform/render/ShaderSource.h"
#include "platform/render/StreamGeometry.h"

namespace {

void Delete(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = GpuMesh{};
}

void Upload(const Mesh& mesh, GpuMesh& gpu) {
    // Interleaved like streamed geometry, so one vertex layout serves every draw.
    std::vector<StreamVertex> vertices(mesh.positions.size());
    // The optional arrays may be empty; gaps get an up normal, uv (0, 0) and white.
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.positions[i];
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up;
        vertices[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : Vector4(1.0f);
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // Bound before the rest because the vertex array records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(VertexSlot::Position);
    glVertexAttribPointer(VertexSlot::Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(VertexSlot::Normal);
    glVertexAttribPointer(VertexSlot::Normal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, normal)));
    glEnableVertexAttribArray(VertexSlot::Uv);
    glVertexAttribPointer(VertexSlot::Uv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(VertexSlot::Color);
    glVertexAttribPointer(VertexSlot::Color, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    // The model matrix takes four consecutive slots, one per column; divisor 1 advances them once
    // per instance.
    for (unsigned int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(VertexSlot::Model + column);
        glVertexAttribDivisor(VertexSlot::Model + column, 1);
    }
    glEnableVertexAttribArray(VertexSlot::Instance);
    glVertexAttribDivisor(VertexSlot::Instance, 1);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.version = mesh.version();
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    // GL names can be deleted only while a context is current.
    if (GlContext::IsCurrent()) Release();
}

const GpuMesh* GpuMeshCache::Get(const Mesh& mesh) {
    // Version 0 is also what a new map entry holds, so letting it through would skip the upload
    // and return a copy without buffers.
    if (mesh.indices.empty() || mesh.positions.empty() || mesh.version() == 0) return nullptr;
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.version != mesh.version()) Upload(mesh, gpu);
    return &gpu;
}

void GpuMeshCache::Forget() {
    meshes_.clear();
}

void GpuMeshCache::Release() {
    for (auto& [mesh, gpu] : meshes_)
        Delete(gpu);
    meshes_.clear();
}
