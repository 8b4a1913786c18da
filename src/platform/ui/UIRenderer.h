#pragma once
// Draws the UI over the finished 3D frame: every active root canvas in sortingOrder, each
// in hierarchy order, through one shader. Vector shapes are signed-distance fields
// evaluated per pixel (crisp anti-aliased rounded rects, circles and rings at any size),
// fills are cut in the shader, and sprites and glyphs come from textures; quads that share
// the textures they sample go in one draw (see UIBatch). Colours are blended premultiplied. It sets the GL
// state it draws with and leaves that of GlHandOff.h, reading none back. Call after the 3D scene each frame:
// `UIRenderer::Render(scene);`, with a current GL ES 3 context.

class Scene;
class UIBatch;

class UIRenderer {
public:
    static void Render(Scene& scene);
    /// Draws quads collected by Collect() this frame.
    static void Render(const UIBatch& batch);
    /// Draw calls and triangles of the last Render().
    static int drawCalls();
    static long long triangles();
    /// The quads of the scene's UI as Render would draw them; no GL calls except texture uploads.
    static void Collect(Scene& scene, UIBatch& batch);
};
