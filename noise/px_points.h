// PXPoints: a point set, the positions handed to the noise plug-in and the noise
// values it writes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/vp_helper.h"
#include "noise/point.h"
#include "platform/math/vector3.h"

namespace Pavix {

/// A new point set has no array; its user creates one with as many points as it
/// needs (`points.emplace(count)`). Used by one thread at a time.
class PXPoints : public vexaPLY::vPHelper {
public:
    PXPoints() = default;

    /// Sets x, y, z of point `index` from `point`, widened to 64-bit floats; the
    /// height stays. Fails with vexaPLY::MissingObjectError without an array and
    /// with vexaPLY::IndexError for an index outside it.
    void SetPoint(platform::Vector3 point, std::int32_t index);
    /// x, y, z of point `index`, each rounded to the nearest 32-bit float. Fails
    /// as SetPoint does.
    platform::Vector3 GetPoint(std::int32_t index) const;

    std::optional<std::vector<Ovra::Point>> points;

private:
    std::size_t CheckedIndex(std::int32_t index, const char* operation) const;
};

}  // namespace Pavix
