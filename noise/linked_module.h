// LinkedModule: a link from an input slot of a noise module to the module feeding it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "noise/noise_wire.h"

namespace Ovra {

/// One link, laid out as the plug-in's 16-byte link record: `index` at 0,
/// 4 bytes of zero padding, `id` at 8.
struct LinkedModule {
    /// The input slot, counted from 0 within the sources or within the controls.
    std::int32_t index = 0;
    std::uint32_t padding = 0;
    /// The id of the module that feeds the slot.
    std::uint64_t id = 0;

    constexpr LinkedModule() = default;
    constexpr LinkedModule(std::int32_t slot, std::uint64_t module_id)
        : index(slot), id(module_id) {}

    /// Equal when both the slot and the module id are equal.
    friend constexpr bool operator==(const LinkedModule& a, const LinkedModule& b) {
        return a.index == b.index && a.id == b.id;
    }
};

static_assert(sizeof(LinkedModule) == sizeof(NoiseWireLink));
static_assert(offsetof(LinkedModule, index) == offsetof(NoiseWireLink, index));
static_assert(offsetof(LinkedModule, padding) == offsetof(NoiseWireLink, padding));
static_assert(offsetof(LinkedModule, id) == offsetof(NoiseWireLink, id));

}  // namespace Ovra
