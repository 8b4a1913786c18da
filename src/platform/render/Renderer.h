#pragma once
// Draws the 3D frame for Camera::main():
//  1. the sky (RenderSettings::skybox) or a clear to the camera's background colour
//  2. opaque mesh renderers, culled against the view, sorted by queue, shader, material and
//     mesh, and drawn instanced: one draw call per (material, mesh) run, materials that look
//     alike (renderers' own copies given the same colours) counting as one; a value the shader
//     reads per instance (the dissolve's object position) may differ within a run. Small runs (up
//     to 1200 vertices in all, of the opaque queue, with a shader that takes colour per vertex) are
//     placed on the CPU instead and merged into one streamed draw per look apart from colour, drawn
//     after the opaque queue's instanced runs and before any opaque queue above it
//  3. transparent mesh renderers, particles, trails and 3D text, by queue and back to front within
//     one; neighbours in that order with one mesh and alike materials in one instanced draw. The
//     blob shadows have a queue of their own (2900, assets/materials/Shadow.json) ahead of the
//     other see-through draws, so that all of them are one run, not one draw between each sparkle
// When RenderSettings/QualitySettings ask for a resolution other than the screen's, the scene is
// drawn into an offscreen framebuffer and scaled onto the screen; otherwise straight to it.
//
// It leaves the GL state of GlHandOff.h for the UI drawn afterwards.

class Scene;

class Renderer {
public:
    /// Draws the frame of the scene's objects as seen by Camera::main().
    static void Render(Scene& scene);
    /// Draw calls issued by the last Render().
    static int drawCalls();
    /// Triangles those draw calls submitted (every instance counted).
    static long long triangles();
    /// Mesh renderers drawn and culled (outside the view) by the last Render().
    static int visibleRenderers();
    static int culledRenderers();
    /// Makes AssetDatabase::Find<Mesh> and Find<Material> build / load the named assets (done at
    /// start-up; again after AssetDatabase::Clear()).
    static void InstallAssetLoaders();
};
