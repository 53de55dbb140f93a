// Color: linear RGBA as four 32-bit floats in [0, 1] (not clamped here).
#pragma once

namespace platform {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform
