/*
 * Maps the type number in a record header to what the graph builder must know before it reads
 * further: the kind and its number of source and control inputs. The table is a compile-time
 * constant, so lookups share no mutable state. Position is the key: an entry must stand at the
 * index equal to its Kind value, or a lookup answers with another kind's counts.
 */
#include "plugins/libnoise/module_records.h"

#include <array>

namespace lib_noise_plugin {

namespace {

constexpr std::size_t kHeaderOnly = sizeof(HeaderRecord);

// Indexed by module type; DEFAULT (0) names no module and has no entry.
constexpr std::array<KindInfo, 29> kKinds{{
    {Kind::DEFAULT, 0, 0, 0},
    {Kind::ABS, 1, 0, kHeaderOnly},
    {Kind::CLAMP, 1, 0, sizeof(ClampRecord)},
    {Kind::CURVE, 1, 0, sizeof(CurveRecord)},
    {Kind::EXPONENT, 1, 0, sizeof(ExponentRecord)},
    {Kind::INVERT, 1, 0, kHeaderOnly},
    {Kind::SCALEBIAS, 1, 0, sizeof(ScaleBiasRecord)},
    {Kind::TERRACE, 1, 0, sizeof(TerraceRecord)},
    {Kind::ADD, 2, 0, kHeaderOnly},
    {Kind::MAX, 2, 0, kHeaderOnly},
    {Kind::MIN, 2, 0, kHeaderOnly},
    {Kind::MULTIPLY, 2, 0, kHeaderOnly},
    {Kind::POWER, 2, 0, kHeaderOnly},
    {Kind::BILLOW, 0, 0, sizeof(FractalRecord)},
    {Kind::CHECKERBOARD, 0, 0, kHeaderOnly},
    {Kind::CONSTANT, 0, 0, sizeof(ScalarRecord)},
    {Kind::CYLINDERS, 0, 0, sizeof(ScalarRecord)},
    {Kind::PERLIN, 0, 0, sizeof(FractalRecord)},
    {Kind::RIDGEDMULTI, 0, 0, sizeof(RidgedMultiRecord)},
    {Kind::SPHERES, 0, 0, sizeof(ScalarRecord)},
    {Kind::VORONOI, 0, 0, sizeof(VoronoiRecord)},
    {Kind::BLEND, 2, 1, kHeaderOnly},
    {Kind::SELECT, 2, 1, sizeof(SelectRecord)},
    {Kind::CACHE, 1, 0, kHeaderOnly},
    {Kind::DISPLACE, 1, 3, kHeaderOnly},
    {Kind::ROTATEPOINT, 1, 0, sizeof(VectorRecord)},
    {Kind::SCALEPOINT, 1, 0, sizeof(VectorRecord)},
    {Kind::TRANSLATEPOINT, 1, 0, sizeof(VectorRecord)},
    {Kind::TURBULENCE, 1, 0, sizeof(TurbulenceRecord)},
}};

}  // namespace

std::optional<KindInfo> LookUpKind(std::int32_t module_type) {
    // Zero is refused although slot 0 exists; that entry only keeps the others aligned. So 22
    // yields SELECT with two sources and one control, while 0, -1 and 29 yield nothing.
    if (module_type <= 0 || module_type >= static_cast<std::int32_t>(kKinds.size())) {
        return std::nullopt;
    }
    return kKinds[static_cast<std::size_t>(module_type)];
}

}  // namespace lib_noise_plugin
