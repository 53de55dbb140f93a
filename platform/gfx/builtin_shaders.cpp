#include "platform/gfx/builtin_shaders.h"

#include <array>

namespace platform::gfx {
namespace {

// The mesh shaders light and fog per vertex and leave a fragment only its
// interpolated colour: on a software rasteriser every operation per pixel
// counts, while a road piece has few vertices. Lighting per vertex is exact on
// flat faces and smooth (Gouraud) on curved ones. The fog, linear in the
// distance to the camera, is exact at the vertices; inside a triangle that
// spans the start or the end of the fog it is off by less than a hundredth for
// triangles of road-piece size (ten units across the 340 of the default fog).
// Back faces are culled, so every shaded fragment belongs to a front face.
//
// Fog and the light are in world space; the light direction is the way the
// light travels (from the sun towards the ground). u_fog is (fog start,
// 1 / (fog end - fog start)), or (0, 0) for no fog.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform vec4 u_colour;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient_colour;
uniform vec3 u_camera_position;
uniform vec2 u_fog;
uniform vec3 u_fog_colour;
out vec3 v_colour;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 normal = normalize(u_normal_matrix * a_normal);
    float diffuse = max(dot(normal, -u_light_direction), 0.0);
    vec3 lit = u_colour.rgb * (u_ambient_colour + u_light_colour * diffuse);
    float fog = clamp((length(world.xyz - u_camera_position) - u_fog.x) * u_fog.y, 0.0, 1.0);
    v_colour = mix(lit, u_fog_colour, fog);
    gl_Position = u_view_projection * world;
}
)";

constexpr std::string_view kUnlitVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform vec4 u_colour;
uniform vec3 u_camera_position;
uniform vec2 u_fog;
uniform vec3 u_fog_colour;
out vec3 v_colour;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    float fog = clamp((length(world.xyz - u_camera_position) - u_fog.x) * u_fog.y, 0.0, 1.0);
    v_colour = mix(u_colour.rgb, u_fog_colour, fog);
    gl_Position = u_view_projection * world;
}
)";

constexpr std::string_view kMeshFragment = R"(
in vec3 v_colour;
uniform vec4 u_colour;
out vec4 o_colour;
void main() {
    o_colour = vec4(v_colour, u_colour.a);
}
)";

// A grid of quads at the far plane, made from gl_VertexID alone, that covers
// the screen from the line where the sky has faded into the ground colour
// upwards (below it the screen is cleared with that colour). Each vertex finds
// its view ray from the inverse view-projection and takes its colour from the
// ray's height, so a fragment only passes its interpolated colour on: the sky
// costs little per pixel, which matters on software rasterisers, and few
// triangles, since each one costs rasteriser time on every tile it cuts. The
// gradient bends most about the horizon, so the renderer puts the rows close
// together there and far apart elsewhere (see kSkyColumns). Every vertex has
// w = 1, so the colour is interpolated without perspective correction where
// the language allows (SCREEN_LINEAR), which gives the same colours and saves a
// division per pixel.
static_assert(kSkyMaxRows == 20, "u_rows of the sky shader holds kSkyMaxRows + 1 edges");
constexpr std::string_view kSkyVertex = R"(
uniform mat4 u_inverse_view_projection;
uniform vec3 u_horizon_colour;
uniform vec3 u_zenith_colour;
uniform vec3 u_ground_colour;
uniform float u_ground_fade;
uniform int u_columns;
uniform float u_rows[21];
SCREEN_LINEAR out vec3 v_colour;
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID - quad * 6;
    // Two triangles per quad, clockwise on screen: (0,0) (0,1) (1,1), (0,0) (1,1) (1,0).
    ivec2 offsets[6] = ivec2[6](ivec2(0, 0), ivec2(0, 1), ivec2(1, 1),
                                ivec2(0, 0), ivec2(1, 1), ivec2(1, 0));
    ivec2 cell = ivec2(quad - (quad / u_columns) * u_columns, quad / u_columns) + offsets[corner];
    vec2 ndc = vec2(float(cell.x) / float(u_columns) * 2.0 - 1.0, u_rows[cell.y]);
    vec4 far_point = u_inverse_view_projection * vec4(ndc, 1.0, 1.0);
    vec4 near_point = u_inverse_view_projection * vec4(ndc, -1.0, 1.0);
    float height = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w).y;
    // Above the horizon the square root keeps the pale band low; below it the
    // ground colour is reached at -u_ground_fade, with no kink where it is.
    float below = 1.0 - min(-height / u_ground_fade, 1.0);
    v_colour = height >= 0.0 ? mix(u_horizon_colour, u_zenith_colour, sqrt(height))
                             : mix(u_horizon_colour, u_ground_colour, 1.0 - below * below);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
SCREEN_LINEAR in vec3 v_colour;
out vec4 o_colour;
void main() {
    o_colour = vec4(v_colour, 1.0);
}
)";

constexpr std::array<BuiltinShader, 3> kShaders = {{
    {"Standard", kLitVertex, kMeshFragment},
    {"Unlit/Color", kUnlitVertex, kMeshFragment},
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
