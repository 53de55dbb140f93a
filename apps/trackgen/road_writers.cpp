/*
 * Turns a sampled road into JSON or Wavefront OBJ text on a stream, with every float written
 * through Number so that a finite value reads back unchanged. JSON keeps the engine's axes and
 * goes piece by piece. OBJ first writes the vertex data of all pieces, mirrored in z, then walks
 * the pieces again for each face kind. Both walks must visit the pieces in the same order, since
 * face indices are counted from the vertices written before.
 */
#include "apps/trackgen/road_writers.h"

#include <charconv>
#include <string>
#include <string_view>

#include "track/road_digest.h"

namespace trackgen {

namespace {

// The shortest text that reads back as the same float, always with a fraction
// or an exponent so that it reads as a number with a point ("90.0").
std::string Number(float value) {
    char text[32];
    // Without a precision argument to_chars gives the shortest round-trip form, which fits well
    // within 32 characters and ignores the locale.
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string number(text, result.ptr);
    // 90 has neither mark and becomes 90.0, while 1e+20 has its exponent and stays as it is.
    if (number.find_first_of(".e") == std::string::npos) {
        number += ".0";
    }
    return number;
}

std::string Array(platform::Vector3 v) {
    std::string text(1, '[');
    text.append(Number(v.x)).append(", ").append(Number(v.y)).append(", ").append(Number(v.z));
    text.push_back(']');
    return text;
}

// Corner i takes name i, so the array must keep the order of Pavix::CORNER_NAMES.
std::string Corners(const std::array<platform::Vector3, 8>& corners) {
    std::string text = "{";
    for (std::size_t i = 0; i < corners.size(); ++i) {
        text.append(i == 0 ? "\"" : ", \"");
        text.append(Pavix::CORNER_NAMES[i]);
        text.append("\": ");
        text.append(Array(corners[i]));
    }
    text.push_back('}');
    return text;
}

// Serves normals as well as positions, because a mirror in z maps both the same way.
platform::Vector3 RightHanded(platform::Vector3 v) {
    return {v.x, v.y, -v.z};
}

}  // namespace

void WriteJson(const SampledRoad& road, std::ostream& out) {
    out << "{\"seed\": " << road.seed << ", \"pieces\": [";
    for (std::size_t i = 0; i < road.pieces.size(); ++i) {
        const SampledPiece& p = road.pieces[i];
        out << (i == 0 ? "\n" : ",\n") << "  {\"index\": " << p.index
            << ", \"point_z\": " << Number(p.point_z)
            << ", \"angles\": {\"inclination\": " << Number(p.inclination)
            << ", \"curvature\": " << Number(p.curvature) << ", \"tilt\": " << Number(p.tilt)
            << "}, \"coupling_point\": [" << Array(p.coupling_point[0]) << ", "
            << Array(p.coupling_point[1]) << "], \"position\": " << Array(p.position)
            << ", \"rotation\": [" << Number(p.rotation.x) << ", " << Number(p.rotation.y) << ", "
            << Number(p.rotation.z) << ", " << Number(p.rotation.w)
            << "], \"corners\": " << Corners(p.corners)
            << ", \"world_corners\": " << Corners(p.world_corners) << "}";
    }
    out << (road.pieces.empty() ? "" : "\n") << "], \"hash\": \"" << road.hash << "\"}\n";
}

void WriteObj(const SampledRoad& road, std::ostream& out) {
    out << "# seamroad-trackgen road, seed " << road.seed << ", " << road.pieces.size()
        << " pieces, digest " << road.hash << "\n# right-handed, y up (z negated)\n";
    out << "o road\n";
    for (const SampledPiece& p : road.pieces) {
        for (platform::Vector3 v : p.vertices) {
            const platform::Vector3 r = RightHanded(v);
            out << "v " << Number(r.x) << ' ' << Number(r.y) << ' ' << Number(r.z) << '\n';
        }
        for (platform::Vector3 n : p.normals) {
            const platform::Vector3 r = RightHanded(n);
            out << "vn " << Number(r.x) << ' ' << Number(r.y) << ' ' << Number(r.z) << '\n';
        }
        for (platform::Vector2 t : p.uv) {
            out << "vt " << Number(t.x) << ' ' << Number(t.y) << '\n';
        }
    }
    for (std::size_t kind = 0; kind < FACE_KINDS.size(); ++kind) {
        out << "g " << FACE_KINDS[kind] << "\nusemtl " << FACE_KINDS[kind] << '\n';
        std::size_t base = 1;  // OBJ indices count from 1 over the whole file
        for (const SampledPiece& p : road.pieces) {
            const bool normals = p.normals.size() == p.vertices.size();
            const bool uv = p.uv.size() == p.vertices.size();
            const auto& list = p.triangles[kind];
            // Writing t + 2 avoids unsigned underflow on an empty list and leaves out an
            // incomplete last triple.
            for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
                out << 'f';
                // Negating z mirrors the road, so each triangle's order is reversed to
                // keep it facing outward.
                for (const std::size_t corner : {0u, 2u, 1u}) {
                    // With base 25 the local triangle 0, 1, 2 comes out as 25 27 26.
                    const std::size_t index = base + static_cast<std::size_t>(list[t + corner]);
                    out << ' ' << index;
                    // A corner reads 5/5 with uv only, 5//5 with normals only and 5/5/5 with both.
                    // One index fits all three as long as each piece writes one uv and one normal
                    // per vertex.
                    if (uv || normals) {
                        out << '/';
                        if (uv) {
                            out << index;
                        }
                        if (normals) {
                            out << '/' << index;
                        }
                    }
                }
                out << '\n';
            }
            // Advances even when the piece has no triangles of this kind: after a first piece of
            // 24 vertices the next starts at 25.
            base += p.vertices.size();
        }
    }
}

}  // namespace trackgen
