#pragma once
// GPU copies of meshes: one vertex array object per mesh, made on first draw and remade when
// the mesh changes (Mesh::version) or the GL context is replaced. The VAO's slots 4..8 take the
// per-instance model matrix and instance value from whatever instance buffer the renderer points
// them at.

#include <cstdint>
#include <unordered_map>

class Mesh;

struct GpuMesh {
    unsigned int vao = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    int indexCount = 0;
    uint64_t version = 0;
};

class GpuMeshCache {
public:
    ~GpuMeshCache();
    /// The mesh's GPU copy, uploading it if needed; null for a mesh with no triangles.
    const GpuMesh* Get(const Mesh& mesh);
    /// Forgets every copy without deleting GL names (their context is gone).
    void Forget();
    /// Deletes every copy (the context is still current).
    void Release();

private:
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};
