#pragma once
// Triangle mesh data on the CPU. The renderer uploads a mesh to the GPU on first draw
// and again whenever version() changes (call MarkChanged() after editing the arrays).
//
// Built-in meshes are made in code and found by name through AssetDatabase::Find<Mesh>
// (MeshLibrary installs the loader). Unit meshes fit a 1 m cube centred on the origin
// unless noted:
//   "Box", "RoundedBox" (bevelled edges), "Cylinder" (axis +Y, height 1, diameter 1),
//   "Sphere" (diameter 1), "Capsule" (axis +Y, height 2, diameter 1), "Quad" (1x1 in XY,
//   facing -Z so a camera looking +Z sees it), "Plane" (10x10 in XZ, facing +Y).
// Parametric meshes take "Name:key=value,key=value" (metres and degrees; missing keys
// keep their defaults, unknown keys or bad numbers make the lookup fail with one log line):
//   "RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=6"  ring segment around the Z axis,
//       centred on the bottom of the circle (spans +-degrees/2 around -Y), depth along Z
//       centred on z=0. Defaults inner=2.5 outer=3.1 depth=0.6 degrees=30.
//   "RoadHalf:radius=3.1,width=1.2,length=1" / "RoadQuarter:..." road pieces: a ring arc of
//       180 / 90 degrees under the ring (radius = inner radius, width = thickness,
//       length = depth along Z).
//   "RoadStick:width=1.2,height=0.3,length=1" a straight slab, top face at y=0.
//   "RoundedBox:x=1,y=1,z=1,radius=0.1" and "Box:x=1,y=1,z=1" sized boxes.
//   "Cylinder:radius=0.5,height=1,segments=24", "Sphere:radius=0.5".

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
