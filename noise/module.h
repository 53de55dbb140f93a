// The common part of every noise module description.
//
// A description is a plain record that the noise plug-in reads byte for byte.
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

namespace Ovra::LibNoiseModules {

// --- ModuleType -------------------------------------------------------------------

/// The kind of a module, stored as a signed 32-bit integer in the record.
enum class ModuleType : std::int32_t {
    DEFAULT = 0,
    ABS = 1,
    CLAMP = 2,
    CURVE = 3,
    EXPONENT = 4,
    INVERT = 5,
    SCALEBIAS = 6,
    TERRACE = 7,
    ADD = 8,
    MAX = 9,
    MIN = 10,
    MULTIPLY = 11,
    POWER = 12,
    BILLOW = 13,
    CHECKERBOARD = 14,
    CONSTANT = 15,
    CYLINDERS = 16,
    PERLIN = 17,
    RIDGEDMULTI = 18,
    SPHERES = 19,
    VORONOI = 20,
    BLEND = 21,
    SELECT = 22,
    CACHE = 23,
    DISPLACE = 24,
    ROTATEPOINT = 25,
    SCALEPOINT = 26,
    TRANSLATEPOINT = 27,
    TURBULENCE = 28,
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
static_assert(sizeof(Module) == 24);
static_assert(offsetof(Module, module_type) == 0);
static_assert(offsetof(Module, source_module_count) == 4);
static_assert(offsetof(Module, control_module_count) == 8);
static_assert(offsetof(Module, padding) == 12);
static_assert(offsetof(Module, id) == 16);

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
