// The common part of every noise module description.
//
// A description is a plain record that the noise plug-in reads byte for byte,
// laid out as noise/noise_wire.h defines the records and checked against it.
// `Module` is the 24-byte header every record starts with, and on its own the
// description of kind DEFAULT. The 27 other kinds (module_kinds.h) are
// standard-layout structs whose first member is such a header, followed by the
// kind's own fields. Descriptions are shared objects (std::shared_ptr); nothing
// checks their field values on this side.
//
// Sections: ModuleType; Module; ModuleKind and HeaderOf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "noise/noise_wire.h"

namespace Ovra::LibNoiseModules {

// --- ModuleType -------------------------------------------------------------------

/// The kind of a module, stored as a signed 32-bit integer in the record.
enum class ModuleType : std::int32_t {
    DEFAULT = NOISE_WIRE_DEFAULT,
    ABS = NOISE_WIRE_ABS,
    CLAMP = NOISE_WIRE_CLAMP,
    CURVE = NOISE_WIRE_CURVE,
    EXPONENT = NOISE_WIRE_EXPONENT,
    INVERT = NOISE_WIRE_INVERT,
    SCALEBIAS = NOISE_WIRE_SCALEBIAS,
    TERRACE = NOISE_WIRE_TERRACE,
    ADD = NOISE_WIRE_ADD,
    MAX = NOISE_WIRE_MAX,
    MIN = NOISE_WIRE_MIN,
    MULTIPLY = NOISE_WIRE_MULTIPLY,
    POWER = NOISE_WIRE_POWER,
    BILLOW = NOISE_WIRE_BILLOW,
    CHECKERBOARD = NOISE_WIRE_CHECKERBOARD,
    CONSTANT = NOISE_WIRE_CONSTANT,
    CYLINDERS = NOISE_WIRE_CYLINDERS,
    PERLIN = NOISE_WIRE_PERLIN,
    RIDGEDMULTI = NOISE_WIRE_RIDGEDMULTI,
    SPHERES = NOISE_WIRE_SPHERES,
    VORONOI = NOISE_WIRE_VORONOI,
    BLEND = NOISE_WIRE_BLEND,
    SELECT = NOISE_WIRE_SELECT,
    CACHE = NOISE_WIRE_CACHE,
    DISPLACE = NOISE_WIRE_DISPLACE,
    ROTATEPOINT = NOISE_WIRE_ROTATEPOINT,
    SCALEPOINT = NOISE_WIRE_SCALEPOINT,
    TRANSLATEPOINT = NOISE_WIRE_TRANSLATEPOINT,
    TURBULENCE = NOISE_WIRE_TURBULENCE,
};

// --- Module -----------------------------------------------------------------------

/// The common header of every module record (24 bytes) and the bare description
/// of kind DEFAULT.
struct Module {
    static constexpr ModuleType kType = ModuleType::DEFAULT;
    static constexpr std::int32_t kSourceCount = 0;
    static constexpr std::int32_t kControlCount = 0;

    /// A bare description: kind DEFAULT, no inputs, a new id from ModuleIDGenerator.
    Module();
    /// The header of a kind's description: `type` and its input counts, a new id.
    Module(ModuleType type, std::int32_t sources, std::int32_t controls);

    ModuleType module_type;
    /// How many source inputs the kind takes.
    std::int32_t source_module_count;
    /// How many control inputs the kind takes.
    std::int32_t control_module_count;
    std::uint32_t padding = 0;
    /// Unique among the descriptions made since the id generator was last reset.
    std::uint64_t id;
};

static_assert(std::is_standard_layout_v<Module> && std::is_trivially_copyable_v<Module>);
static_assert(sizeof(Module) == sizeof(NoiseWireModule));
static_assert(offsetof(Module, module_type) == offsetof(NoiseWireModule, module_type));
static_assert(offsetof(Module, source_module_count) ==
              offsetof(NoiseWireModule, source_module_count));
static_assert(offsetof(Module, control_module_count) ==
              offsetof(NoiseWireModule, control_module_count));
static_assert(offsetof(Module, padding) == offsetof(NoiseWireModule, padding));
static_assert(offsetof(Module, id) == offsetof(NoiseWireModule, id));
static_assert(sizeof(ModuleType) == sizeof(NoiseWireModule::module_type));

// --- ModuleKind and HeaderOf ------------------------------------------------------------

/// The constants of a kind; the empty base of every kind's description.
template <ModuleType Type, std::int32_t Sources, std::int32_t Controls>
struct KindOf {
    static constexpr ModuleType kType = Type;
    static constexpr std::int32_t kSourceCount = Sources;
    static constexpr std::int32_t kControlCount = Controls;
};

/// `Module` itself, or a kind's description: a standard-layout, trivially
/// copyable record that opens with a `Module` header named `header`.
template <class T>
concept ModuleKind = std::is_same_v<T, Module> ||
    (std::is_standard_layout_v<T>&& std::is_trivially_copyable_v<T>&&
         std::is_same_v<decltype(T::header), Module>&&
             std::is_same_v<std::remove_cv_t<decltype(T::kType)>, ModuleType>);

/// The header of a description of any kind.
template <ModuleKind T>
constexpr Module& HeaderOf(T& description) {
    if constexpr (std::is_same_v<T, Module>) {
        return description;
    } else {
        return description.header;
    }
}

template <ModuleKind T>
constexpr const Module& HeaderOf(const T& description) {
    if constexpr (std::is_same_v<T, Module>) {
        return description;
    } else {
        return description.header;
    }
}

}  // namespace Ovra::LibNoiseModules
