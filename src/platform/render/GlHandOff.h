#pragma once
// The GL state each drawing pass leaves for the next (the 3D frame for the UI, the UI for the next
// frame and the screenshot), so that no pass reads state back (in the browser each read is a round
// trip to the GPU process):
//   framebuffer 0 bound, viewport (0, 0, width, height), scissor and stencil off;
//   depth test off, depth writes on; face culling off, front faces counter-clockwise;
//   blending on, straight alpha: glBlendFuncSeparate(SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE,
//   ONE_MINUS_SRC_ALPHA), equation ADD; colour mask all on;
//   no program, vertex array 0, array buffer 0, texture unit 0 active with no texture bound on
//   units 0 and 1.

class GlHandOff {
public:
    /// Sets that state for a screen of `width` x `height` pixels; needs a current GL ES 3 context.
    static void Leave(int width, int height);
};
