// How a draw (a 64-bit float from the random-number tool) becomes the value of
// a procedural parameter, and how that value is held inside its bounds.
//
//   kind               draw to value
//   ProceduralFloat    rounded to the nearest 32-bit float (beyond the finite
//                      range: infinity, as IEEE 754 rounding gives); NaN stays NaN
//   ProceduralInteger  truncated toward zero; beyond the 32-bit range the
//                      nearest limit; NaN gives 0
//   ProceduralUlong    0 or more: truncated toward zero, 2^64 or more gives
//                      2^64 - 1; a negative draw lies below every minimum
//                      (no value; the clamp then gives the minimum); NaN gives 0
// The clamp is done in the value type, minimum first.
#pragma once

#include <cstdint>
#include <optional>

namespace Pavix {

float DrawToFloat(double draw);
std::int32_t DrawToInteger(double draw);
/// No value for a negative draw.
std::optional<std::uint64_t> DrawToUlong(double draw);

/// `min` if value < min, else `max` if value > max, else the value itself (so
/// with min above max every value not below min becomes max).
template <typename T>
T ClampToBounds(T value, T min, T max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

}  // namespace Pavix
