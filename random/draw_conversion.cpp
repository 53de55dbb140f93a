#include "random/draw_conversion.h"

#include <cmath>
#include <limits>

namespace Pavix {

float DrawToFloat(double draw) {
    constexpr double LARGEST = std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float: from here on IEEE
    // rounding gives infinity (the tie goes to the even neighbour, 2^128).
    constexpr double OVERFLOW = LARGEST + 0x1.0p103;
    if (std::isnan(draw)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (std::fabs(draw) >= OVERFLOW) {
        constexpr float INFINITE = std::numeric_limits<float>::infinity();
        return draw > 0 ? INFINITE : -INFINITE;
    }
    if (std::fabs(draw) > LARGEST) {
        return static_cast<float>(std::copysign(LARGEST, draw));
    }
    return static_cast<float>(draw);
}

std::int32_t DrawToInteger(double draw) {
    if (std::isnan(draw)) {
        return 0;
    }
    if (draw >= 2147483648.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (draw <= -2147483649.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(draw);
}

std::optional<std::uint64_t> DrawToUlong(double draw) {
    if (std::isnan(draw)) {
        return 0;
    }
    if (draw < 0) {
        return std::nullopt;
    }
    if (draw >= 0x1.0p64) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(draw);
}

}  // namespace Pavix
