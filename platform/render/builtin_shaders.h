// The engine's shaders, by name, as GLSL bodies common to GLSL 3.30 core and
// GLSL ES 3.00 (ShaderProgram prepends the header).
//
//   "Standard"  lit: one directional light, ambient light, linear distance fog,
//               one colour per material
//   "Unlit/Color"  the material's colour, fogged (also serves "UI/Default")
//   "Road"      lit and fogged like "Standard", with the road's markings drawn
//               from the top face's texture coordinates (RoadMarkings); with
//               kHeadlightsDefine put before its bodies, also the headlights'
//               pool of light (RoadHeadlights)
//   "Sky"       a vertical gradient from horizon to zenith behind everything
//
// Vertex inputs of the mesh shaders: location 0 position, 1 normal, 2 uv.
#pragma once

#include <span>
#include <string_view>

namespace platform::gfx {

struct BuiltinShader {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

/// The sky's screen grid ("Sky"): kSkyColumns columns of equal width, and up to
/// kSkyMaxRows rows whose bottom and top edges, in normalised device y ascending
/// to 1, are u_rows[0 .. rows]; it draws kSkyColumns × rows × 6 vertices.
inline constexpr int kSkyColumns = 4;
inline constexpr int kSkyMaxRows = 20;

/// The name of the road's shader: a material made with RoadShader() uses it.
inline constexpr std::string_view kRoadShaderName = "Road";
/// Put before both bodies of "Road", the line that turns its headlights on.
inline constexpr std::string_view kHeadlightsDefine = "#define HEADLIGHTS\n";

/// Every built-in shader, "Standard" first.
std::span<const BuiltinShader> BuiltinShaders();
/// The built-in shader of that exact name, or null.
const BuiltinShader* FindBuiltinShader(std::string_view name);

}  // namespace platform::gfx
