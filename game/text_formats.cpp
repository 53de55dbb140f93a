#include "game/text_formats.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string FormatOneDecimal(float value) {
    char text[64];
    // Adding 0.0 turns a negative zero into zero, so 0 never shows as "-0.0".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value) + 0.0);
    return text;
}

std::string FormatWhole(float value) {
    char text[64];
    const double rounded = std::round(static_cast<double>(value)) + 0.0;
    std::snprintf(text, sizeof text, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

}  // namespace game
