// Point: a position and the noise value there, as the plug-in's 32-byte point record.
#pragma once

#include <cstddef>

#include "noise/noise_wire.h"

namespace Ovra {

struct Point {
    /// The position at which the noise is evaluated.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    /// The noise value at that position, written by the plug-in.
    double height = 0.0;
};

// Laid out as the plug-in's point record.
static_assert(sizeof(Point) == sizeof(NoiseWirePoint));
static_assert(offsetof(Point, x) == offsetof(NoiseWirePoint, x));
static_assert(offsetof(Point, y) == offsetof(NoiseWirePoint, y));
static_assert(offsetof(Point, z) == offsetof(NoiseWirePoint, z));
static_assert(offsetof(Point, height) == offsetof(NoiseWirePoint, height));

}  // namespace Ovra
