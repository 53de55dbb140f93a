// TrackPieceGenerator: turns a TrackPiece whose settings were pushed into its
// parameters into a finished piece of road, in two stages of one Generate call:
//   - the piece stage: four sub-seeds from the piece's seed (inclination,
//     curvature, tilt, block), the three distortion angles, a new block, its front
//     end cut by the plane that inclination and curvature turn out of the front
//     face and banked by tilt, and the coupling point;
//   - the coupling stage: when the parent node is a TrackPiece, the piece is
//     placed at the parent's coupling point, turned by its coupling angles, moved
//     forward by half its length and its back corners are welded onto the parent's
//     front corners; then, in every case, the block's engine mesh goes to the
//     scene object with a renderer (only when none is there) and a mesh collider.
//
// Thread: the frame thread only; the whole call is one unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/vp_generator.h"
#include "platform/math/vector3.h"

namespace Pavix {

class TrackPieceGenerator : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;

    /// Holds nothing to release.
    void Terminate() override {}

    /// Generates `resource`, which must be a TrackPiece. Catches nothing and keeps
    /// whatever earlier steps did: vexaPLY::MissingObjectError / InvalidCastError for
    /// a resource that is not a TrackPiece (before any change), a missing or
    /// mistyped abstract artifact or parameter, a parent piece that was never
    /// generated or a missing scene object; the distortion generator's errors as
    /// they are; vexaPLY::IndexError when a face has no vertex at the corner being
    /// moved.
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;

    /// The rotation from Euler angles `angles` (degrees) applied to `point` − `pivot`,
    /// plus `pivot`.
    platform::Vector3 RotatePointAroundPivot(platform::Vector3 point, platform::Vector3 pivot,
                                             platform::Vector3 angles) const;

    /// Where the line through `line_point` along `line_vec` meets the plane through
    /// `plane_point` with normal `plane_normal`, written to `intersection` (out):
    /// line_point + SetVectorLength(line_vec, num / den) with num = (plane_point −
    /// line_point)·plane_normal and den = line_vec·plane_normal. When den is exactly
    /// 0 answers false and `intersection` is (0, 0, 0).
    bool LinePlaneIntersection(platform::Vector3& intersection, platform::Vector3 line_point,
                               platform::Vector3 line_vec, platform::Vector3 plane_normal,
                               platform::Vector3 plane_point) const;

    /// `vector` normalised (zero when shorter than 1e-5), times `size`.
    static platform::Vector3 SetVectorLength(platform::Vector3 vector, float size);

    /// The smallest index whose point equals `point` (squared distance below
    /// 9.99999944e-11), or −1.
    std::int32_t FindPointIndexInArray(platform::Vector3 point,
                                       const std::vector<platform::Vector3>& points) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i] == point) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }

protected:
    /// Does nothing.
    void Setup() override {}
};

}  // namespace Pavix
