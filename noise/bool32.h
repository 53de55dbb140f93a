// Bool32: a boolean stored in four bytes, as the noise plug-in's records hold it.
#pragma once

#include <cstdint>

namespace Ovra {

/// A boolean field of a noise record: 1 for true, 0 for false, in 4 bytes.
/// Converts to and from bool, so a field of this type reads and writes like one.
struct Bool32 {
    std::uint32_t value = 0;

    constexpr Bool32() = default;
    constexpr Bool32(bool flag) : value(flag ? 1u : 0u) {}  // implicit: reads like a bool
    constexpr operator bool() const { return value != 0; }  // implicit: reads like a bool
};

static_assert(sizeof(Bool32) == 4 && alignof(Bool32) == 4);

}  // namespace Ovra
