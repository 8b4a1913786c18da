/*
 * Draws the UI over the frame with OpenGL ES 3. Collect walks the canvases in draw order and lets
 * each enabled graphic append quads to a batch; Render makes sure the GPU objects exist, and
 * Submit uploads the vertices and issues one indexed call per batch draw. Program, buffers and
 * fallback texture live in `gpu`, tied to a context generation and rebuilt when it changes.
 * Colours leave the shader premultiplied, which the blend state relies on.
 */
#include "platform/ui/UIRenderer.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlHandOff.h"
#include "platform/render/ProgramCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBatch.h"
#include "platform/ui/UITree.h"

namespace {

constexpr const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_style;
layout(location = 6) in vec4 a_extra;
layout(location = 7) in vec4 a_extra2;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_style;
out vec4 v_extra;
out vec4 v_extra2;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    v_shape = a_shape;
    v_style = a_style;
    v_extra = a_extra;
    v_extra2 = a_extra2;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Primitives: 0 rectangle, 1 rounded rectangle, 2 circle, 3 ring, 4 sprite, 5 glyph.
// Fill methods: 0 none, 1 horizontal, 2 vertical, 3 radial from the top.
constexpr const char* FragmentSource = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_style;
in vec4 v_extra;
in vec4 v_extra2;
uniform sampler2D u_texture;  // sprites
uniform sampler2D u_glyphs;
out vec4 fragColor;

const float TAU = 6.2831853;

float RoundBox(vec2 p, vec2 halfSize, float radius) {
    radius = clamp(radius, 0.0, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float ShapeDistance(int primitive, vec2 p) {
    vec2 halfSize = v_shape.xy;
    float radius = min(halfSize.x, halfSize.y);
    if (primitive == 1) return RoundBox(p, halfSize, v_shape.z);
    if (primitive == 2) return length(p) - radius;
    if (primitive == 3) {
        float t = min(v_shape.w, radius);
        return abs(length(p) - (radius - 0.5 * t)) - 0.5 * t;
    }
    return RoundBox(p, halfSize, 0.0);
}

// Coverage of a distance: a one-pixel anti-aliased edge, or a soft fade of `blur` units.
float Coverage(float d, float blur) {
    if (blur > 0.0) return 1.0 - smoothstep(-blur, blur, d);
    return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
}

float Edge(float signedDistance, float pixel) {
    return clamp(0.5 + signedDistance / max(pixel, 1e-5), 0.0, 1.0);
}

float FillMask(vec2 p) {
    int method = int(v_style.y + 0.5);
    float amount = v_style.z;
    if (method == 0 || amount >= 1.0) return 1.0;
    if (amount <= 0.0) return 0.0;
    vec2 halfSize = v_shape.xy;
    if (method == 1) return Edge(halfSize.x * (2.0 * amount - 1.0) - p.x, fwidth(p.x));
    if (method == 2) return Edge(halfSize.y * (2.0 * amount - 1.0) - p.y, fwidth(p.y));
    // The angle from the top, growing in the fill's turning direction.
    float side = v_style.w > 0.5 ? p.x : -p.x;
    float angle = atan(side, p.y);
    if (angle < 0.0) angle += TAU;
    float r = length(p);
    float pixel = fwidth(r);
    return Edge((amount * TAU - angle) * r, pixel) * Edge(angle * r, pixel);
}

// The glyph's coverage from the distance atlas: inside where the value is above `edge`, with a
// one-pixel anti-aliased edge. Outside the glyph's cell is far outside, so neighbours never show.
float GlyphCoverage(vec2 uv, float edge) {
    vec4 cell = v_extra;
    float d = texture(u_glyphs, uv).r;
    if (uv.x < cell.x || uv.y < cell.y || uv.x > cell.z || uv.y > cell.w) d = 0.0;
    return clamp(0.5 + (d - edge) / max(fwidth(d), 1e-4), 0.0, 1.0);
}

void main() {
    int primitive = int(v_style.x + 0.5);
    vec4 color = v_color;
    float coverage;
    if (primitive == 5) {
        coverage = GlyphCoverage(v_uv, v_extra2.x);
    } else if (primitive == 4) {
        vec4 texel = texture(u_texture, v_uv);  // premultiplied
        float mask = FillMask(v_local) * color.a;
        fragColor = vec4(texel.rgb * color.rgb, texel.a) * mask;
        return;
    } else {
        float d = ShapeDistance(primitive, v_local);
        coverage = Coverage(d, v_extra2.y) * FillMask(v_local);
        float border = v_extra2.x;
        if (border > 0.0) color = mix(v_extra, color, Coverage(d + border, 0.0));
        float shade = 1.0 + v_extra2.z * clamp(v_local.y / max(v_shape.y, 1e-5), -1.0, 1.0) * 0.5;
        color.rgb = clamp(color.rgb * shade, 0.0, 1.0);
    }
    float alpha = color.a * coverage;
    fragColor = vec4(color.rgb * alpha, alpha);
}
)";

// GL object names that belong to one context. They mean nothing in another, so the whole struct is
// reset together when the generation changes.
struct GpuState {
    unsigned int generation = ~0u;
    GLuint program = 0;
    GLint screenUniform = -1;
    GLint textureUniform = -1;
    GLint glyphsUniform = -1;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    // How many quads the index buffer can serve, not how many the last frame used.
    size_t indexQuads = 0;
    GLuint whiteTexture = 0;
    // Remembers a failed build, so the shader is not compiled and the error not logged again every
    // frame.
    bool failed = false;
};

GpuState gpu;

bool BuildProgram() {
    std::string error;
    gpu.program = ProgramCache::Link(VertexSource, FragmentSource, error);
    if (!gpu.program) {
        spdlog::error("UI shader: {}", error);
        return false;
    }
    gpu.screenUniform = glGetUniformLocation(gpu.program, "u_screen");
    gpu.textureUniform = glGetUniformLocation(gpu.program, "u_texture");
    gpu.glyphsUniform = glGetUniformLocation(gpu.program, "u_glyphs");
    return true;
}

void BuildBuffers() {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    struct Attribute {
        GLint size;
        size_t offset;
    };
    // The position in this array is the shader's attribute location, so the order must match the
    // layout(location) lines in VertexSource. A new UIVertex field needs an entry in both places.
    const Attribute attributes[] = {
        {2, offsetof(UIVertex, position)}, {2, offsetof(UIVertex, uv)},     {2, offsetof(UIVertex, local)},
        {4, offsetof(UIVertex, color)},    {4, offsetof(UIVertex, shape)},  {4, offsetof(UIVertex, style)},
        {4, offsetof(UIVertex, extra)},    {4, offsetof(UIVertex, extra2)},
    };
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        // Records the buffer currently bound to GL_ARRAY_BUFFER in the vertex array, so both binds
        // above must come first. The last argument is a byte offset into that buffer, not a real
        // pointer.
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &gpu.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, gpu.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with just level 0 the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

/// The program and buffers in the current context; made again when the context was replaced.
bool EnsureGpu() {
    if (gpu.generation == GlContext::Generation()) return !gpu.failed;
    // Old names are dropped without glDelete calls: they went with the replaced context, and the
    // same numbers may name other objects in the new one.
    gpu = GpuState{};
    // Set before building, so a failure also counts as done for this context and the next attempt
    // waits for a new one.
    gpu.generation = GlContext::Generation();
    gpu.failed = !BuildProgram();
    if (!gpu.failed) BuildBuffers();
    return !gpu.failed;
}

/// Indices for `quads` quads, two triangles each; grown as needed and kept.
void EnsureIndices(size_t quads) {
    if (quads <= gpu.indexQuads) return;
    // Doubling keeps rebuilds rare: 1500 quads raise the capacity from 1024 to 2048, and it does
    // not shrink within a context.
    size_t capacity = std::max<size_t>(1024, gpu.indexQuads);
    while (capacity < quads)
        capacity *= 2;
    std::vector<GLuint> indices;
    indices.reserve(capacity * 6);
    for (GLuint q = 0; q < capacity; ++q) {
        // Corners run round the quad, so 0-1-2 and 0-2-3 share the diagonal from the first to the
        // third. Quad 1 gets 4, 5, 6, 4, 6, 7.
        for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(q * 4 + k);
    }
    // The element buffer binding is part of the vertex array's state, so the caller must have
    // gpu.vao bound, as Submit does.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    gpu.indexQuads = capacity;
}

/// What the last Render() submitted.
struct SubmitCounts {
    int drawCalls = 0;
    long long triangles = 0;
};
SubmitCounts counts;

/// Sets every state the UI draws with (the 3D frame may not have been drawn beneath it): the
/// hand-off state but for depth writes, off, and blending, premultiplied.
void SetDrawState() {
    GlHandOff::Leave(Screen::width, Screen::height);
    // These two calls override what Leave sets and so have to come after it.
    glDepthMask(GL_FALSE);
    // The source factor is one because the shader has already multiplied colour by alpha. White at
    // alpha 0.5 arrives as 0.5 and is added to half of what lies beneath.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Submit(const UIBatch& batch) {
    SetDrawState();

    glUseProgram(gpu.program);
    glUniform2f(gpu.screenUniform, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    // The samplers read units 0 and 1, matching the glActiveTexture calls in the loop below.
    glUniform1i(gpu.textureUniform, 0);
    glUniform1i(gpu.glyphsUniform, 1);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    const auto& vertices = batch.vertices();
    // Respecifies the whole store each time, which lets the driver supply fresh memory instead of
    // waiting for draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // Needs the vertex array bound above, and must run before the draws so that every quad has
    // indices.
    EnsureIndices(batch.quadCount());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // Draws go out in batch order; later quads blend over earlier ones, so reordering them would
    // change the picture.
    for (const UIBatch::Draw& draw : batch.draws()) {
        glActiveTexture(GL_TEXTURE1);
        // A slot the draw does not use gets the white texture, so no texture from a previous draw
        // stays bound there.
        glBindTexture(GL_TEXTURE_2D, draw.glyphTexture ? draw.glyphTexture : gpu.whiteTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, draw.texture ? draw.texture : gpu.whiteTexture);
        // Indices count from the start of the vertex buffer, so a draw needs just its range. One
        // starting at quad 10 begins at index 60, byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(draw.firstQuad * 6 * sizeof(GLuint)));
        ++counts.drawCalls;
        counts.triangles += static_cast<long long>(draw.quadCount) * 2;
    }
    // Undoes the UI's own depth and blend settings for whatever draws next.
    GlHandOff::Leave(Screen::width, Screen::height);
}

}  // namespace

// Appends to the batch without clearing it, so a caller reusing one must call Clear() first.
// Layout is brought up to date before any graphic draws, and the walk order becomes the painting
// order.
void UIRenderer::Collect(Scene& scene, UIBatch& batch) {
    UITree::SyncLayout(scene);
    static std::vector<Canvas*> canvases;
    UITree::CanvasesInDrawOrder(scene, canvases);
    for (Canvas* canvas : canvases) {
        UITree::Walk(*canvas, [&batch](GameObject& object, const UIWalkState& state) {
            object.ForEachComponent<Graphic>([&](const Graphic* g) {
                if (g->enabled()) g->Draw(batch, state);
            });
        });
    }
}

// Stays zero after a Render with an empty batch or a program that failed to build.
int UIRenderer::drawCalls() {
    return counts.drawCalls;
}

long long UIRenderer::triangles() {
    return counts.triangles;
}

void UIRenderer::Render(Scene& scene) {
    // Kept between frames so its vectors retain their capacity; Clear() empties them without
    // giving the memory back.
    static UIBatch batch;
    batch.Clear();
    Collect(scene, batch);
    Render(batch);
}

void UIRenderer::Render(const UIBatch& batch) {
    // Reset before the early return, so a frame that draws nothing does not report the previous
    // frame's numbers.
    counts = {};
    if (!EnsureGpu()) return;
    if (batch.quadCount() > 0) Submit(batch);
}
