#pragma once
// Triangle mesh data on the CPU. The renderer uploads a mesh to the GPU on first draw
// and again whenever version() changes (call MarkChanged() after editing the arrays).
//
// Built-in meshes are made in code and found by name through AssetDatabase::Find<Mesh>
// (MeshLibrary installs the loader). A name is "Name" or "Name:key=value,key=value" (metres
// and degrees; missing keys keep the defaults below; an unknown key, a bad number or an
// impossible size makes the lookup fail with one log line naming the mesh):
//   Box          x=1 y=1 z=1                       sharp box centred on the origin
//   RoundedBox   x=1 y=1 z=1 radius=0.12           box with rounded edges and corners
//   RoadStick    x=1.2 y=0.3 z=4 radius=0.08       rounded slab along Z, top face at y=0
//   Cylinder     radius=0.5 height=1 segments=32   axis +Y, centred
//   Sphere       radius=0.5 segments=32
//   Capsule      radius=0.5 height=2 segments=32   axis +Y, height end to end
//   Quad         x=1 y=1                           in the XY plane, facing -Z (toward a camera looking +Z)
//   Plane        x=10 z=10                         in the XZ plane, facing +Y
//   RingArc      inner=2.5 outer=3.1 depth=0.6 degrees=30 bevel=auto step=3
//                a segment of a ring around the Z axis (the origin is the ring's centre), centred
//                on the bottom of the circle so it spans +-degrees/2 around -Y; depth along Z
//                centred on z=0; bevel rounds the section's edges (default a fifth of the
//                smaller of thickness and depth, 0 for sharp edges); step is the degrees one
//                segment of the sweep turns (coarser for arcs only ever seen small)
//   RoadHalf     inner outer depth bevel step as RingArc, always 180 degrees (the lower half ring)
//   RoadQuarter  inner outer depth bevel as RingArc, always 90 degrees
// Example: "RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=6".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

/// Axis-aligned box in mesh space.
struct MeshBounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    /// Name the mesh was found by ("Box", "RingArc:inner=2.5,..."); informational.
    std::string name;
    /// Vertex arrays; normals, uvs and colors are either empty or as long as positions.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Vector4> colors;
    /// Triangle list; front faces wind clockwise seen from outside, which in these
    /// left-handed coordinates makes cross(b - a, c - a) the outward normal.
    std::vector<uint32_t> indices;

    /// Recomputes bounds() from positions and bumps version() so the GPU copy refreshes.
    void MarkChanged();
    /// Smooth per-vertex normals from the triangles (for meshes built without normals).
    void RecalculateNormals();
    const MeshBounds& bounds() const { return bounds_; }
    /// Changes on every MarkChanged(); 0 means never marked (not yet uploadable).
    uint64_t version() const { return version_; }

private:
    MeshBounds bounds_;
    uint64_t version_ = 0;
};
