#include "platform/gfx/builtin_shaders.h"

#include <array>

namespace platform::gfx {
namespace {

constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
out vec3 v_world_position;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world_position = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    gl_Position = u_view_projection * world;
}
)";

// Fog and the light are in world space; the light direction is the way the
// light travels (from the sun towards the ground).
constexpr std::string_view kStandardFragment = R"(
in vec3 v_world_position;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_colour;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient_colour;
uniform vec3 u_camera_position;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
out vec4 o_colour;
void main() {
    vec3 normal = normalize(v_normal);
    if (!gl_FrontFacing) normal = -normal;
    float diffuse = max(dot(normal, -u_light_direction), 0.0);
    vec3 lit = u_colour.rgb * (u_ambient_colour + u_light_colour * diffuse);
    float distance_to_camera = length(v_world_position - u_camera_position);
    float fog = clamp((distance_to_camera - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.0001),
                      0.0, 1.0);
    o_colour = vec4(mix(lit, u_fog_colour, fog), u_colour.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(
in vec3 v_world_position;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_colour;
uniform vec3 u_camera_position;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
out vec4 o_colour;
void main() {
    float distance_to_camera = length(v_world_position - u_camera_position);
    float fog = clamp((distance_to_camera - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.0001),
                      0.0, 1.0);
    o_colour = vec4(mix(u_colour.rgb, u_fog_colour, fog), u_colour.a);
}
)";

// A grid of kSkyGridCells × kSkyGridCells quads that covers the screen at the
// far plane, made from gl_VertexID alone. Each vertex finds its view ray from
// the inverse view-projection and takes its colour from the ray's height, so
// a fragment only passes its interpolated colour on: the sky costs little per
// pixel, which matters on software rasterisers.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 u_inverse_view_projection;
uniform vec3 u_horizon_colour;
uniform vec3 u_zenith_colour;
uniform vec3 u_ground_colour;
uniform int u_cells;
out vec3 v_colour;
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID - quad * 6;
    // Two triangles per quad, clockwise on screen: (0,0) (0,1) (1,1), (0,0) (1,1) (1,0).
    ivec2 offsets[6] = ivec2[6](ivec2(0, 0), ivec2(0, 1), ivec2(1, 1),
                                ivec2(0, 0), ivec2(1, 1), ivec2(1, 0));
    ivec2 cell = ivec2(quad - (quad / u_cells) * u_cells, quad / u_cells) + offsets[corner];
    vec2 ndc = vec2(cell) / float(u_cells) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_projection * vec4(ndc, 1.0, 1.0);
    vec4 near_point = u_inverse_view_projection * vec4(ndc, -1.0, 1.0);
    float height = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w).y;
    v_colour = height >= 0.0 ? mix(u_horizon_colour, u_zenith_colour, sqrt(height))
                             : mix(u_horizon_colour, u_ground_colour, sqrt(-height));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 v_colour;
out vec4 o_colour;
void main() {
    o_colour = vec4(v_colour, 1.0);
}
)";

constexpr std::array<BuiltinShader, 3> kShaders = {{
    {"Standard", kMeshVertex, kStandardFragment},
    {"Unlit/Color", kMeshVertex, kUnlitFragment},
    {"Sky", kSkyVertex, kSkyFragment},
}};

}  // namespace

std::span<const BuiltinShader> BuiltinShaders() {
    return kShaders;
}

const BuiltinShader* FindBuiltinShader(std::string_view name) {
    for (const BuiltinShader& shader : kShaders) {
        if (shader.name == name)
            return &shader;
    }
    return nullptr;
}

}  // namespace platform::gfx
