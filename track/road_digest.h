// RoadDigest: a 64-bit FNV-1a digest of a road's geometry, for golden checks of
// determinism: every piece's eight block corners in world coordinates, in piece
// order and in CORNER_NAMES order, as little-endian 32-bit floats.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "mesh/px_block.h"
#include "platform/math/vector3.h"
#include "platform/scene/transform.h"

namespace Pavix {

class TrackPiece;

/// The block's corner fields in digest order, with their names.
inline constexpr std::array<std::string_view, 8> CORNER_NAMES = {
    "front_upper_left", "front_upper_right", "front_bottom_left", "front_bottom_right",
    "back_upper_left",  "back_upper_right",  "back_bottom_left",  "back_bottom_right"};
std::array<platform::Vector3, 8> CornersOf(const PXBlock& block);
/// CornersOf mapped by `transform` to world coordinates.
std::array<platform::Vector3, 8> WorldCornersOf(const PXBlock& block,
                                                const platform::Transform& transform);
/// The piece's generated block; vexaPLY::MissingObjectError when it has none.
const PXBlock& BlockOf(const TrackPiece& piece);

class RoadDigest {
public:
    /// Adds the piece's world corners. Fails as BlockOf does, or with
    /// platform::MissingObjectError without a live scene object.
    void Add(const TrackPiece& piece);
    void AddCorners(const std::array<platform::Vector3, 8>& world_corners);
    std::uint64_t Value() const { return hash_; }
    /// Value() as 16 lower-case hexadecimal digits.
    std::string Hex() const;

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace Pavix
