// Point: a position and the noise value there, as the plug-in's 32-byte point record.
#pragma once

#include <cstddef>

namespace Ovra {

struct Point {
    /// The position at which the noise is evaluated.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    /// The noise value at that position, written by the plug-in.
    double height = 0.0;
};

static_assert(sizeof(Point) == 32);
static_assert(offsetof(Point, x) == 0 && offsetof(Point, y) == 8);
static_assert(offsetof(Point, z) == 16 && offsetof(Point, height) == 24);

}  // namespace Ovra
