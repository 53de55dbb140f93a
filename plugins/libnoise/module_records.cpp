/*
 * Turns the type number in a record header into the input counts and record size that the graph
 * checks and reads by. The rows form a compile-time table whose order is proved during the build,
 * so a lookup is one range check and one index, with no search and no mutable state.
 */
#include "plugins/libnoise/module_records.h"

#include <array>

namespace lib_noise_plugin {

namespace {

// Size for kinds that carry no settings of their own, such as ADD.
constexpr std::size_t kHeaderOnly = sizeof(HeaderRecord);

// Indexed by module type; DEFAULT (0) names no module and has no entry.
constexpr std::array<KindInfo, NOISE_WIRE_KIND_COUNT> kKinds{{
    {Kind::DEFAULT, 0, 0, 0},
    {Kind::ABS, 1, 0, kHeaderOnly},
    {Kind::CLAMP, 1, 0, sizeof(NoiseWireClamp)},
    {Kind::CURVE, 1, 0, sizeof(NoiseWireCurve)},
    {Kind::EXPONENT, 1, 0, sizeof(NoiseWireExponent)},
    {Kind::INVERT, 1, 0, kHeaderOnly},
    {Kind::SCALEBIAS, 1, 0, sizeof(NoiseWireScaleBias)},
    {Kind::TERRACE, 1, 0, sizeof(NoiseWireTerrace)},
    {Kind::ADD, 2, 0, kHeaderOnly},
    {Kind::MAX, 2, 0, kHeaderOnly},
    {Kind::MIN, 2, 0, kHeaderOnly},
    {Kind::MULTIPLY, 2, 0, kHeaderOnly},
    {Kind::POWER, 2, 0, kHeaderOnly},
    {Kind::BILLOW, 0, 0, sizeof(NoiseWireBillow)},
    {Kind::CHECKERBOARD, 0, 0, kHeaderOnly},
    {Kind::CONSTANT, 0, 0, sizeof(NoiseWireConst)},
    {Kind::CYLINDERS, 0, 0, sizeof(NoiseWireCylinders)},
    {Kind::PERLIN, 0, 0, sizeof(NoiseWirePerlin)},
    {Kind::RIDGEDMULTI, 0, 0, sizeof(NoiseWireRidgedMulti)},
    {Kind::SPHERES, 0, 0, sizeof(NoiseWireSpheres)},
    {Kind::VORONOI, 0, 0, sizeof(NoiseWireVoronoi)},
    {Kind::BLEND, 2, 1, kHeaderOnly},
    {Kind::SELECT, 2, 1, sizeof(NoiseWireSelect)},
    {Kind::CACHE, 1, 0, kHeaderOnly},
    {Kind::DISPLACE, 1, 3, kHeaderOnly},
    {Kind::ROTATEPOINT, 1, 0, sizeof(NoiseWireRotatePoint)},
    {Kind::SCALEPOINT, 1, 0, sizeof(NoiseWireScalePoint)},
    {Kind::TRANSLATEPOINT, 1, 0, sizeof(NoiseWireTranslatePoint)},
    {Kind::TURBULENCE, 1, 0, sizeof(NoiseWireTurbulence)},
}};

// The table is indexed by kind number.
constexpr bool IndexedByKind() {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        // Also catches a forgotten row: std::array zero-fills the tail, and kind 0 matches only
        // index 0.
        if (static_cast<std::size_t>(kKinds[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(IndexedByKind());

}  // namespace

std::optional<KindInfo> LookUpKind(std::int32_t module_type) {
    // Tested while still signed, since a negative number cast to size_t would become a huge index.
    // With 29 rows, 1 to 28 pass.
    if (module_type <= 0 || module_type >= static_cast<std::int32_t>(kKinds.size())) {
        return std::nullopt;
    }
    // For example, 24 yields DISPLACE with one source and three controls.
    return kKinds[static_cast<std::size_t>(module_type)];
}

}  // namespace lib_noise_plugin
