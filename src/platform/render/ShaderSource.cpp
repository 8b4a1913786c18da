/*
 * Assembles the GLSL text of the built-in shaders and pairs it with default property values. The
 * mesh-style programs are glued together from shared chunks: one vertex body, then a fragment
 * prelude, lighting where wanted, and the shader's own main(). Order matters, because a later
 * chunk uses uniforms and functions declared by an earlier one; Sky stands apart with two complete
 * stages. ShaderSource::All() builds the list once, and Shader objects keep references into it, so
 * it must stay unchanged afterwards.
 */
#include "platform/render/ShaderSource.h"

namespace {

// Meshes, particles, trails and text share one vertex layout; static meshes get their model
// matrix per instance, streamed geometry gets the identity as a constant attribute. A shader with
// an instance property defines INSTANCE_VALUE to pass it on; the others leave the slot unread, so
// the software renderer does not fetch it for every vertex.
constexpr std::string_view MeshVertexBody = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Model0;
layout(location = 5) in vec4 a_Model1;
layout(location = 6) in vec4 a_Model2;
layout(location = 7) in vec4 a_Model3;
#ifdef INSTANCE_VALUE
layout(location = 8) in vec4 a_Instance;
flat out vec4 v_Instance;
#endif
uniform mat4 _ViewProj;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
    vec4 world = model * vec4(a_Position, 1.0);
    mat3 m = mat3(model);
    // For rotation * scale the inverse transpose is the matrix divided by each axis' squared scale.
    vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    v_Normal = m * (a_Normal * invScale2);
    v_WorldPos = world.xyz;
    v_Uv = a_Uv;
    v_Color = a_Color;
#ifdef INSTANCE_VALUE
    v_Instance = a_Instance;
#endif
    gl_Position = _ViewProj * world;
}
)";

// Inputs, output and fog shared by every mesh fragment shader. Outputs are premultiplied
// by alpha, so alpha blending is (ONE, ONE_MINUS_SRC_ALPHA) and additive is (ONE, ONE).
constexpr std::string_view FragmentPrelude = R"(#version 300 es
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform vec3 _CameraPos;
uniform vec4 _FogColor;
uniform float _FogStart;
uniform float _FogEnd;
uniform float _FogDensity;
uniform float _Fog;

// 0 near the camera to 1 fully fogged: linear from _FogStart to _FogEnd, or, with a
// density, squared-exponential beyond _FogStart.
float FogFactor(vec3 worldPos) {
    float d = distance(worldPos, _CameraPos);
    float f;
    if (_FogDensity > 0.0) {
        float x = max(d - _FogStart, 0.0) * _FogDensity;
        f = 1.0 - exp(-x * x);
    } else {
        f = clamp((d - _FogStart) / max(_FogEnd - _FogStart, 1e-4), 0.0, 1.0);
    }
    return f * _Fog;
}
)";

// Has to follow FragmentPrelude, which declares _CameraPos and v_Normal. With _Wrap at 0.6, a
// surface facing the light gets (1 + 0.6) / 1.6 = 1, one edge-on to it 0.6 / 1.6 = 0.375, and
// light ends where dot(n, l) is -0.6. Ambient is scaled by 0.8 for a normal pointing straight down
// and by 1 for one pointing up. SurfaceNormal() flips the normal on back faces, so a mesh drawn
// without culling is lit on both sides.
constexpr std::string_view LightingChunk = R"(
uniform vec3 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _AmbientColor;
uniform float _Wrap;
uniform float _Rim;

// Wrapped Lambert (light reaches past the terminator, so shapes stay soft and bright),
// ambient slightly darker from below, and a thin fresnel rim that lifts silhouettes.
vec3 Lighting(vec3 albedo, vec3 n, vec3 worldPos) {
    vec3 l = -normalize(_LightDir);
    float diffuse = clamp((dot(n, l) + _Wrap) / (1.0 + _Wrap), 0.0, 1.0);
    vec3 ambient = _AmbientColor.rgb * mix(0.8, 1.0, n.y * 0.5 + 0.5);
    vec3 v = normalize(_CameraPos - worldPos);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * _Rim;
    vec3 lit = albedo * (ambient + _LightColor.rgb * diffuse);
    return lit + rim * mix(albedo, vec3(1.0), 0.6);
}

vec3 SurfaceNormal() {
    vec3 n = normalize(v_Normal);
    return gl_FrontFacing ? n : -n;
}
)";

// Fog is mixed in before the multiplication by alpha, so a surface with alpha 0.5 in full fog
// outputs half the fog colour and still blends correctly as premultiplied.
constexpr std::string_view LitFragment = R"(
uniform vec4 _Color;
void main() {
    vec4 albedo = _Color * v_Color;
    vec3 c = Lighting(albedo.rgb, SurfaceNormal(), v_WorldPos);
    c = mix(c, _FogColor.rgb, FogFactor(v_WorldPos));
    o_Color = vec4(c * albedo.a, albedo.a);
}
)";

// The two noise weights add up to 1, so noise stays within 0..1 and a cutoff of 0 discards
// nothing. The glow fades over _EdgeWidth above the cutoff: with cutoff 0.4 and width 0.06, noise
// 0.43 is halfway and gets edge 0.5. The test for a cutoff above 0 keeps an undissolved object
// from glowing where its noise is near zero. Subtracting the object's position cancels movement
// only; rotating or scaling the object still shifts its surface through the noise.
constexpr std::string_view DissolveFragment = R"(
uniform vec4 _Color;
uniform float _DissolveCutoff;
flat in vec4 v_Instance;  // _Dissolve_ObjectWorldPos, per instance
uniform vec4 _EdgeColor;
uniform float _EdgeWidth;
uniform float _NoiseScale;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
    // Noise fixed to the object (not the world), so the pattern rides along as it moves.
    vec3 p = (v_WorldPos - v_Instance.xyz) * _NoiseScale;
    float noise = 0.65 * ValueNoise(p) + 0.35 * ValueNoise(p * 2.7 + 11.0);
    if (noise < _DissolveCutoff) discard;
    vec4 albedo = _Color * v_Color;
    vec3 c = Lighting(albedo.rgb, SurfaceNormal(), v_WorldPos);
    float edge = _DissolveCutoff > 0.0 ? 1.0 - smoothstep(0.0, _EdgeWidth, noise - _DissolveCutoff) : 0.0;
    c = mix(c, _EdgeColor.rgb * 1.5, edge);
    c = mix(c, _FogColor.rgb, FogFactor(v_WorldPos));
    o_Color = vec4(c * albedo.a, albedo.a);
}
)";

// Leaves out LightingChunk, so the normal and the light globals have no effect here; fog still
// applies, before the multiplication by alpha.
constexpr std::string_view UnlitFragment = R"(
uniform vec4 _Color;
void main() {
    vec4 c = _Color * v_Color;
    vec3 rgb = mix(c.rgb, _FogColor.rgb, FogFactor(v_WorldPos));
    o_Color = vec4(rgb * c.a, c.a);
}
)";

// The uv range 0..1 becomes -1..1, so r is 0 at the centre and 1 at the middle of a side; a disc's
// corners reach about 1.41 and are masked out. With _Softness 0.6 the fade starts near r = 0.4,
// and r = 0.7 gives a mask of about 0.5. Subtracting aa leaves a ramp about a pixel wide even when
// _Softness is 0.
constexpr std::string_view ParticleFragment = R"(
uniform vec4 _Color;
uniform float _Softness;
uniform float _Square;
void main() {
    // A soft disc (or square) drawn from the quad's uv: no texture needed.
    vec2 q = v_Uv * 2.0 - 1.0;
    float r = _Square > 0.5 ? max(abs(q.x), abs(q.y)) : length(q);
    float aa = fwidth(r);
    float mask = 1.0 - smoothstep(max(1.0 - _Softness - aa, 0.0), 1.0, r);
    vec4 c = _Color * v_Color;
    // Fog fades particles out rather than painting them fog-coloured (they may be additive).
    float a = c.a * mask * (1.0 - FogFactor(v_WorldPos));
    o_Color = vec4(c.rgb * a, a);
}
)";

// Dividing by fwidth(d) turns the distance into pixels, so edges stay sharp at any text size: with
// fwidth 0.1, d = 0.5 covers half and d = 0.55 covers fully. The 1e-4 floor prevents a division by
// zero where the atlas is flat.
constexpr std::string_view TextFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    // The font atlas holds distances: 0.5 on the glyph's edge, anti-aliased over a pixel.
    float d = texture(_MainTex, v_Uv).r;
    float coverage = clamp(0.5 + (d - 0.5) / max(fwidth(d), 1e-4), 0.0, 1.0);
    vec4 c = _Color * v_Color;
    float a = c.a * coverage;
    vec3 rgb = mix(c.rgb, _FogColor.rgb, FogFactor(v_WorldPos));
    o_Color = vec4(rgb * a, a);
}
)";

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is read. With z
// equal to w the depth is 1, the far plane.
constexpr std::string_view SkyVertex = R"(#version 300 es
out vec2 v_Ndc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The unprojected point is used as a direction without subtracting an eye position, so
// _SkyInvViewProj must come from a view without translation. An exponent below 1 leaves the
// horizon colour quickly: at 0.55, a ray of height 0.1 is already about 0.28 of the way to the top
// colour. Both halves meet at t = 0, which hides the switch between top and bottom colour.
constexpr std::string_view SkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_Ndc;
out vec4 o_Color;
uniform mat4 _SkyInvViewProj;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform vec4 _Tint;
uniform float _SkyExponent;
void main() {
    // The gradient follows the view ray's height, so the horizon stays level as the camera tilts.
    vec4 p = _SkyInvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    float t = pow(clamp(abs(dir.y), 0.0, 1.0), _SkyExponent);
    vec3 c = mix(_HorizonColor.rgb, dir.y >= 0.0 ? _TopColor.rgb : _BottomColor.rgb, t);
    c *= _Tint.rgb;
    // Half a step of noise hides 8-bit banding in the wide, slow gradient.
    float dither = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    o_Color = vec4(c + dither / 255.0, 1.0);
}
)";

// Adds no separator, so each part must bring the line breaks it needs.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

const Vector4 White{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

const std::vector<ShaderSource>& ShaderSource::All() {
    static const std::vector<ShaderSource> sources = [] {
        std::vector<ShaderSource> all;
        // The version directive has to come first in the source; the line break that opens
        // MeshVertexBody ends it.
        const std::string meshVertex = Join({"#version 300 es", MeshVertexBody});
        // The define follows the version line and precedes the body, whose #ifdef blocks it
        // switches on.
        const std::string meshVertexWithInstanceValue =
            Join({"#version 300 es\n#define INSTANCE_VALUE", MeshVertexBody});
        // Scalars are stored as Vector4 as well, so one list type serves every property. The keys
        // are string_views and need text that lasts, such as these literals.
        const std::vector<std::pair<std::string_view, Vector4>> lit = {
            {"_Color", White}, {"_Wrap", Vector4(0.6f)}, {"_Rim", Vector4(0.18f)}, {"_Fog", Vector4(1.0f)}};
        all.push_back({"Lit", meshVertex, Join({FragmentPrelude, LightingChunk, LitFragment}), lit});
        // Starts from Lit's defaults because both use LightingChunk.
        auto dissolve = lit;
        dissolve.insert(dissolve.end(), {{"_DissolveCutoff", Vector4(0.0f)},
                                         {"_EdgeColor", Vector4(1.0f, 0.75f, 0.35f, 1.0f)},
                                         {"_EdgeWidth", Vector4(0.06f)},
                                         {"_NoiseScale", Vector4(2.5f)}});
        // The instance property and the vertex source with INSTANCE_VALUE go together:
        // DissolveFragment reads v_Instance, and the program would not link if the vertex stage
        // did not declare it.
        all.push_back({"Dissolve", meshVertexWithInstanceValue,
                       Join({FragmentPrelude, LightingChunk, DissolveFragment}), dissolve,
                       "_Dissolve_ObjectWorldPos"});
        // _Fog is listed because an unlisted property defaults to zero, which would turn fog off.
        all.push_back({"Unlit",
                       meshVertex,
                       Join({FragmentPrelude, UnlitFragment}),
                       {{"_Color", White}, {"_Fog", Vector4(1.0f)}}});
        // _Square is not listed, so it defaults to zero and particles are discs unless a material
        // or global says otherwise.
        all.push_back({"Particle",
                       meshVertex,
                       Join({FragmentPrelude, ParticleFragment}),
                       {{"_Color", White}, {"_Softness", Vector4(0.6f)}, {"_Fog", Vector4(1.0f)}}});
        all.push_back({"Text",
                       meshVertex,
                       Join({FragmentPrelude, TextFragment}),
                       {{"_Color", White}, {"_Fog", Vector4(1.0f)}}});
        all.push_back({"Sky",
                       std::string(SkyVertex),
                       std::string(SkyFragment),
                       {{"_TopColor", Vector4(0.42f, 0.68f, 1.0f, 1.0f)},
                        {"_HorizonColor", Vector4(1.0f, 0.86f, 0.9f, 1.0f)},
                        {"_BottomColor", Vector4(0.96f, 0.78f, 0.88f, 1.0f)},
                        {"_Tint", White},
                        {"_SkyExponent", Vector4(0.55f)}}});
        return all;
    }();
    return sources;
}
