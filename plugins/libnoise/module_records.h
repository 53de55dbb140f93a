// The plug-in's view of the records it receives (noise/noise_wire.h defines
// them for both sides): the kind numbers as an enumeration, and what the plug-in
// knows of each kind before it reads the kind's fields.
//
// The plug-in never trusts a record's size: it copies the header, looks up the
// kind, and only then copies exactly that kind's record size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "noise/noise_wire.h"

namespace lib_noise_plugin {

/// The kinds, numbered as the header's module_type names them.
enum class Kind : std::int32_t {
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

using HeaderRecord = NoiseWireModule;
using LinkRecord = NoiseWireLink;
using PointRecord = NoiseWirePoint;

/// What the plug-in knows of a kind before reading its fields.
struct KindInfo {
    Kind kind;
    std::int32_t sources;
    std::int32_t controls;
    std::size_t record_size;
};

/// The kind a record header names, or none for DEFAULT and unknown values.
std::optional<KindInfo> LookUpKind(std::int32_t module_type);

}  // namespace lib_noise_plugin
