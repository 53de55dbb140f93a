/*
 * Copies positions between 32-bit vectors and the 64-bit point records. Both accessors get their
 * index through CheckedIndex, which puts the name of the calling operation into its error text.
 */
#include "noise/px_points.h"

#include <string>

#include "framework/errors.h"

namespace Pavix {

std::size_t PXPoints::CheckedIndex(std::int32_t index, const char* operation) const {
    if (!points) {
        throw vexaPLY::MissingObjectError(std::string("PXPoints.") + operation +
                                          ": the point set has no array");
    }
    // The negative test comes before the cast, so the unsigned comparison sees values from 0 up.
    // With 3 points, index 2 passes and 3 throws; an empty array refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= points->size()) {
        throw vexaPLY::IndexError(std::string("PXPoints.") + operation + ": index " +
                                  std::to_string(index) + " outside the " +
                                  std::to_string(points->size()) + " points");
    }
    return static_cast<std::size_t>(index);
}

void PXPoints::SetPoint(platform::Vector3 point, std::int32_t index) {
    Ovra::Point& target = (*points)[CheckedIndex(index, "SetPoint")];
    target.x = static_cast<double>(point.x);
    target.y = static_cast<double>(point.y);
    target.z = static_cast<double>(point.z);
}

platform::Vector3 PXPoints::GetPoint(std::int32_t index) const {
    const Ovra::Point& point = (*points)[CheckedIndex(index, "GetPoint")];
    // A position stored by SetPoint comes back unchanged, since widening a float to a double loses
    // nothing.
    return {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
}

}  // namespace Pavix
