// Makes the road of seamroad-trackgen on a headless scene and keeps what the
// writers need of each piece: its placement, coupling point and corners, and its
// mesh in world coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/trackgen/trackgen_options.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackgen {

/// The faces of a block in sub-mesh order.
inline constexpr std::array<const char*, 6> FACE_KINDS = {"front", "back",  "left",
                                                          "right", "upper", "bottom"};

struct SampledPiece {
    std::uint32_t index = 0;
    float point_z = 0.0f;
    float inclination = 0.0f;
    float curvature = 0.0f;
    float tilt = 0.0f;
    std::array<platform::Vector3, 2> coupling_point;
    platform::Vector3 position;
    platform::Quaternion rotation;
    /// In the digest order of Pavix::CORNER_NAMES.
    std::array<platform::Vector3, 8> corners;
    std::array<platform::Vector3, 8> world_corners;
    // The piece's mesh in world coordinates (engine axes), one triangle list per
    // face kind.
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector3> normals;
    std::vector<platform::Vector2> uv;
    std::array<std::vector<std::int32_t>, 6> triangles;
};

struct SampledRoad {
    std::uint64_t seed = 0;
    std::vector<SampledPiece> pieces;
    /// 16 lower-case hexadecimal digits of Pavix::RoadDigest.
    std::string hash;
};

/// Builds an engine and a scene with the game's track piece template (the
/// options' values written over it) and its PavixController, then makes
/// `options.pieces` pieces as the endless spawner does at time scale 1. Fails
/// with the track library's errors.
SampledRoad SampleRoad(const TrackgenOptions& options);

}  // namespace trackgen
