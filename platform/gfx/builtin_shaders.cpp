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

// One triangle that covers the screen, at the far plane; the view ray of each
// pixel comes from the inverse view-projection.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_projection * vec4(corner, 1.0, 1.0);
    vec4 near_point = u_inverse_view_projection * vec4(corner, -1.0, 1.0);
    v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 v_direction;
uniform vec3 u_horizon_colour;
uniform vec3 u_zenith_colour;
uniform vec3 u_ground_colour;
out vec4 o_colour;
void main() {
    float height = normalize(v_direction).y;
    vec3 colour = height >= 0.0 ? mix(u_horizon_colour, u_zenith_colour, sqrt(height))
                                : mix(u_horizon_colour, u_ground_colour, sqrt(-height));
    o_colour = vec4(colour, 1.0);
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
