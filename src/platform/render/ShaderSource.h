#pragma once
// GLSL ES 3.00 sources of the built-in shaders, with the default value of each property.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

struct ShaderSource {
    std::string_view name;
    std::string vertex;
    std::string fragment;
    std::vector<std::pair<std::string_view, Vector4>> defaults;
    /// A vector property the program reads per instance (VertexSlot::Instance, `v_Instance` in the
    /// fragment shader) rather than as a uniform, so that draws differing only in it batch; or none.
    std::string_view instanceProperty = {};

    /// Every built-in shader.
    static const std::vector<ShaderSource>& All();
};

/// Vertex attribute slots shared by all programs and the vertex buffers that feed them.
namespace VertexSlot {
inline constexpr unsigned int Position = 0;
inline constexpr unsigned int Normal = 1;
inline constexpr unsigned int Uv = 2;
inline constexpr unsigned int Color = 3;
/// Four columns of the per-instance model matrix: slots 4..7.
inline constexpr unsigned int Model = 4;
/// The per-instance value of the shader's instance property.
inline constexpr unsigned int Instance = 8;
}  // namespace VertexSlot
