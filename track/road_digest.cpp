/*
 * Folds the exact bits of world-space block corners into a running hash. A piece must have been
 * generated and still have its scene object, since Add reads the block in local coordinates and
 * maps it through the object's transform. The state carries over between calls, so the same pieces
 * in another order normally give another value.
 */
#include "track/road_digest.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/errors.h"
#include "mesh/block.h"
#include "track/track_piece.h"

namespace Pavix {

std::array<platform::Vector3, 8> CornersOf(const PXBlock& block) {
    // Reordering these would change the digests; CORNER_NAMES lists the same order.
    return {block.front_upper_left,   block.front_upper_right, block.front_bottom_left,
            block.front_bottom_right, block.back_upper_left,   block.back_upper_right,
            block.back_bottom_left,   block.back_bottom_right};
}

std::array<platform::Vector3, 8> WorldCornersOf(const PXBlock& block,
                                                const platform::Transform& transform) {
    std::array<platform::Vector3, 8> corners = CornersOf(block);
    for (platform::Vector3& corner : corners) {
        corner = transform.TransformPoint(corner);
    }
    return corners;
}

const PXBlock& BlockOf(const TrackPiece& piece) {
    const auto block = std::dynamic_pointer_cast<Block>(piece.SelectAbstractArtifact("block"));
    if (!block || !block->block) {
        throw vexaPLY::MissingObjectError("the track piece has no generated block");
    }
    return *block->block;
}

void RoadDigest::Add(const TrackPiece& piece) {
    AddCorners(WorldCornersOf(BlockOf(piece), piece.scene_object.Require().GetTransform()));
}

void RoadDigest::AddCorners(const std::array<platform::Vector3, 8>& world_corners) {
    for (const platform::Vector3& corner : world_corners) {
        for (float value : {corner.x, corner.y, corner.z}) {
            // The bits of the float (std::bit_cast, which emscripten's libc++ lacks).
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            // Shifting takes the lowest byte first whatever the machine's byte order: 1.0f is
            // 0x3f800000 and feeds 00, 00, 80, 3f. Hashing bits also separates 0.0f from -0.0f.
            for (int shift = 0; shift < 32; shift += 8) {
                hash_ ^= (bits >> shift) & 0xffu;
                hash_ *= 0x100000001b3ull;
            }
        }
    }
}

std::string RoadDigest::Hex() const {
    // Sixteen digits and the terminating null; the format pads small values with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

}  // namespace Pavix
