#include "platform/render/builtin_shaders.h"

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

// The road's surface, drawn from the top face's texture coordinates: u runs
// across the road from its left edge (0) to its right edge (1), v along a piece
// from its back end (0) to its front end (1), so v restarts at every weld. Every
// pattern along v repeats a whole number of times per piece (u_road_counts), so
// it meets itself at the weld and the markings run on unbroken. The light and
// the fog are still per vertex; the fragment picks its surface colour, lights
// it and fogs it. fwidth keeps the markings' edges a pixel soft, so far lines
// fade to grey rather than break into crawling dots, and the grain fades out
// where its cells shrink below a pixel.
//
// Across the road (as shares of its width, from either edge): the kerb up to
// kKerb, the edge line about kEdgeLine, and the dashed centre line about the
// middle. u_road_counts = (dashes, kerb blocks, grain cells along, grain cells
// across) per piece; u_paint_glow lights the paint and the kerb on top of the
// scene's light, so they still carry the road at night.
//
// With HEADLIGHTS defined (the renderer's variant for frames whose headlights
// shine) the headlights add their light per fragment, from the world position:
// a pool that fades in over the first few units ahead of the lamps, out towards
// u_head_direction.w (the reach) and towards the cone's edge (u_head_cone: the
// cosines of the half angle and of half of it); u_head_light is the colour
// times the strength. A software rasteriser runs both sides of a branch, so by
// day the plain variant leaves that work out altogether.
constexpr std::string_view kRoadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient_colour;
uniform vec3 u_camera_position;
uniform vec2 u_fog;
out vec3 v_light;
out float v_fog;
out vec2 v_uv;
#ifdef HEADLIGHTS
out vec3 v_world;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 normal = normalize(u_normal_matrix * a_normal);
    float diffuse = max(dot(normal, -u_light_direction), 0.0);
    v_light = u_ambient_colour + u_light_colour * diffuse;
    v_fog = clamp((length(world.xyz - u_camera_position) - u_fog.x) * u_fog.y, 0.0, 1.0);
    v_uv = a_uv;
#ifdef HEADLIGHTS
    v_world = world.xyz;
#endif
    gl_Position = u_view_projection * world;
}
)";

constexpr std::string_view kRoadFragment = R"(
in vec3 v_light;
in float v_fog;
in vec2 v_uv;
#ifdef HEADLIGHTS
in vec3 v_world;
#endif
uniform vec4 u_colour;
uniform vec3 u_fog_colour;
uniform vec3 u_paint_colour;
uniform vec3 u_kerb_colour;
uniform vec3 u_kerb_alternate_colour;
uniform float u_paint_glow;
uniform vec4 u_road_counts;
#ifdef HEADLIGHTS
uniform vec3 u_head_position;
uniform vec4 u_head_direction;
uniform vec3 u_head_light;
uniform vec2 u_head_cone;
#endif
out vec4 o_colour;
const float kKerb = 0.045;
const float kEdgeLine = 0.1;
const float kEdgeHalfWidth = 0.015;
const float kCentreHalfWidth = 0.012;
const float kDashShare = 0.4;
// Coverage of a band of half width h about 0 by a pixel at distance d, where a
// pixel spans w.
float Band(float d, float h, float w) {
    return clamp((h - abs(d)) / w + 0.5, 0.0, 1.0);
}
void main() {
    vec2 span = max(fwidth(v_uv), vec2(1e-5));
    float from_edge = 0.5 - abs(v_uv.x - 0.5);
    float kerb = clamp((kKerb - from_edge) / span.x + 0.5, 0.0, 1.0);
    float edge = Band(from_edge - kEdgeLine, kEdgeHalfWidth, span.x);
    float dash = Band(fract(v_uv.y * u_road_counts.x) - 0.5, 0.5 * kDashShare,
                      span.y * u_road_counts.x);
    float centre = Band(v_uv.x - 0.5, kCentreHalfWidth, span.x) * dash;
    float block = Band(fract(v_uv.y * u_road_counts.y) - 0.5, 0.25, span.y * u_road_counts.y);
    // Interleaved gradient noise (Jimenez 2014) over a grid of cells: a cheap
    // grain that streams past and averages out where a cell is under a pixel.
    vec2 cell = floor(v_uv.yx * u_road_counts.zw);
    float grain = fract(52.9829189 * fract(dot(cell, vec2(0.06711056, 0.00583715)))) - 0.5;
    float grain_weight = clamp(1.0 - span.y * u_road_counts.z, 0.0, 1.0);
    vec3 asphalt = u_colour.rgb * (1.0 + 0.12 * grain * grain_weight);
    vec3 kerb_colour = mix(u_kerb_colour, u_kerb_alternate_colour, block);
    float paint = max(edge, centre);
    vec3 light = v_light;
#ifdef HEADLIGHTS
    vec3 ray = v_world - u_head_position;
    float along = dot(ray, u_head_direction.xyz);
    float cosine = along / max(length(ray), 1e-4);
    float pool = smoothstep(u_head_cone.x, u_head_cone.y, cosine) * smoothstep(0.0, 4.0, along) *
                 (1.0 - smoothstep(0.25 * u_head_direction.w, u_head_direction.w, along));
    light += u_head_light * pool;
#endif
    vec3 lit = asphalt * light;
    lit = mix(lit, u_paint_colour * (light + u_paint_glow), paint);
    lit = mix(lit, kerb_colour * (light + 0.6 * u_paint_glow), kerb);
    o_colour = vec4(mix(lit, u_fog_colour, v_fog), u_colour.a);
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

constexpr std::array<BuiltinShader, 4> kShaders = {{
    {"Standard", kLitVertex, kMeshFragment},
    {"Unlit/Color", kUnlitVertex, kMeshFragment},
    {kRoadShaderName, kRoadVertex, kRoadFragment},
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
