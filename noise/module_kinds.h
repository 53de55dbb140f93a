// The 27 kinds of noise module description, one per module of the libnoise
// library, with the same inputs and a field for each parameter (the curve and
// terrace kinds with a fixed four control points).
//
// Every kind is a standard-layout record: the 24-byte `Module` header first
// (type, input counts, id), then the kind's own fields in the order and at the
// offsets the plug-in reads them. 8-byte fields sit at multiples of 8; booleans
// take 4 bytes; padding is spelled out as zeroed fields. A new description has
// the defaults written here and a new id.
//
// Sections: modifiers; combiners; generators; selectors; transformers and cache.
#pragma once

#include <cstddef>
#include <cstdint>

#include "noise/bool32.h"
#include "noise/module.h"

namespace Ovra::LibNoiseModules {

// Layout checks shared by every kind: the record opens with its header.
#define OVRA_CHECK_RECORD(Kind, size)                      \
    static_assert(ModuleKind<Kind>, #Kind " is a record"); \
    static_assert(offsetof(Kind, header) == 0, #Kind);     \
    static_assert(sizeof(Kind) == (size), #Kind " record size")
// Pins one field to its byte offset, counted from the start of the record, so a kind's first own
// field is at 24, right behind the header. Reordering or resizing a field then stops the build,
// where otherwise the plug-in would read the wrong bytes. A new field needs its own check and a
// new record size.
#define OVRA_CHECK_FIELD(Kind, field, offset) \
    static_assert(offsetof(Kind, field) == (offset), #Kind "::" #field)

// --- modifiers (one source) -------------------------------------------------------

struct Abs : KindOf<ModuleType::ABS, 1, 0> {
    // The three constants come from the KindOf base, so the template arguments above are the one
    // place where a kind's type and input counts are written. The header has to stay the first
    // member of each kind.
    Module header{kType, kSourceCount, kControlCount};
};
// 24 is the header alone: a kind without parameters adds no bytes, and neither may its KindOf
// base.
OVRA_CHECK_RECORD(Abs, 24);

// Limits the source to the range between the two bounds. The upper bound is stored first, the
// reverse of Select, so filling the fields by position needs care.
struct Clamp : KindOf<ModuleType::CLAMP, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double upper_bound = 1.0;
    double lower_bound = 1.0;  // 1.0 as well: a new clamp holds its source at 1
};
OVRA_CHECK_RECORD(Clamp, 40);
OVRA_CHECK_FIELD(Clamp, upper_bound, 24);
OVRA_CHECK_FIELD(Clamp, lower_bound, 32);

// Remaps the source through four control points, stored as interleaved input and output pairs. The
// defaults put each output equal to its input. In libnoise a source value beyond the end points
// takes the output of the nearest one, so with these defaults -0.5 gives 0.0 and 3.0 gives 1.0.
// Libnoise also requires the input values to differ from one another.
struct Curve : KindOf<ModuleType::CURVE, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double input_value_1 = 0.0;
    double output_value_1 = 0.0;
    double input_value_2 = 0.33;
    double output_value_2 = 0.33;
    double input_value_3 = 0.66;
    double output_value_3 = 0.66;
    double input_value_4 = 1.0;
    double output_value_4 = 1.0;
};
// 24 for the header plus 8 doubles of 8 bytes makes 88. kLargestRecordSize below is taken from
// this kind, so a kind that grows past 88 bytes needs that constant changed with it.
OVRA_CHECK_RECORD(Curve, 88);
OVRA_CHECK_FIELD(Curve, input_value_1, 24);
OVRA_CHECK_FIELD(Curve, output_value_1, 32);
OVRA_CHECK_FIELD(Curve, input_value_2, 40);
OVRA_CHECK_FIELD(Curve, output_value_2, 48);
OVRA_CHECK_FIELD(Curve, input_value_3, 56);
OVRA_CHECK_FIELD(Curve, output_value_3, 64);
OVRA_CHECK_FIELD(Curve, input_value_4, 72);
OVRA_CHECK_FIELD(Curve, output_value_4, 80);

// Libnoise maps the source from -1..1 to 0..1, raises it to the exponent and maps it back. With
// exponent 2 a source of 0 becomes 0.5, then 0.25, then -0.5; the default of 1 leaves values in
// that range as they are.
struct Exponent : KindOf<ModuleType::EXPONENT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double exponent = 1.0;
};
OVRA_CHECK_RECORD(Exponent, 32);
OVRA_CHECK_FIELD(Exponent, exponent, 24);

struct Invert : KindOf<ModuleType::INVERT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Invert, 24);

// Gives source * scale + bias: with scale 0.5 and bias 1.0, a source of 0.4 becomes 1.2. The bias
// is stored first although it is applied last, and the defaults change nothing.
struct ScaleBias : KindOf<ModuleType::SCALEBIAS, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double bias = 0.0;
    double scale = 1.0;
};
OVRA_CHECK_RECORD(ScaleBias, 40);
OVRA_CHECK_FIELD(ScaleBias, bias, 24);
OVRA_CHECK_FIELD(ScaleBias, scale, 32);

// Shapes the source into terraces at four control points. Unlike in Curve, a control point is a
// single value, serving as both the input and the height of the terrace there.
struct Terrace : KindOf<ModuleType::TERRACE, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    Bool32 invert_terraces = true;
    // Fills bytes 28 to 31 so that the doubles start at 32, a multiple of 8. The compiler would
    // leave the same gap by itself, but a named field makes its bytes zero.
    std::uint32_t padding = 0;
    double input_value_1 = -1.0;
    double input_value_2 = -0.5;
    double input_value_3 = 0.5;
    double input_value_4 = 1.0;
};
OVRA_CHECK_RECORD(Terrace, 64);
OVRA_CHECK_FIELD(Terrace, invert_terraces, 24);
OVRA_CHECK_FIELD(Terrace, padding, 28);
OVRA_CHECK_FIELD(Terrace, input_value_1, 32);
OVRA_CHECK_FIELD(Terrace, input_value_2, 40);
OVRA_CHECK_FIELD(Terrace, input_value_3, 48);
OVRA_CHECK_FIELD(Terrace, input_value_4, 56);

// --- combiners (two sources) ------------------------------------------------------

struct Add : KindOf<ModuleType::ADD, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Add, 24);

struct Max : KindOf<ModuleType::MAX, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Max, 24);

struct Min : KindOf<ModuleType::MIN, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Min, 24);

struct Multiply : KindOf<ModuleType::MULTIPLY, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Multiply, 24);

// Raises source 0 to the power of source 1, so swapping the inputs changes the result, unlike in
// the other four combiners. Exponent is the kind that takes a fixed exponent.
struct Power : KindOf<ModuleType::POWER, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Power, 24);

// --- generators (no inputs) -------------------------------------------------------

struct Billow : KindOf<ModuleType::BILLOW, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    // Each further octave multiplies the frequency by the lacunarity and the amplitude by the
    // persistence. With the defaults the six octaves run at frequencies 1, 2, 4, 8, 16 and 32,
    // with amplitudes from 1 down to 0.03125.
    double frequency = 1.0;
    double lacunarity = 2.0;
    // This and octaves take 4 bytes each and together fill 40 to 47, so persistence lands on 48
    // without padding.
    std::uint32_t noise_quality = 1;
    std::int32_t octaves = 6;
    double persistence = 0.5;
    std::int32_t seed = 0;
    // The seed ends at byte 60; this rounds the record up to 64, which its 8-byte alignment
    // requires.
    std::uint32_t padding = 0;
};
OVRA_CHECK_RECORD(Billow, 64);
OVRA_CHECK_FIELD(Billow, frequency, 24);
OVRA_CHECK_FIELD(Billow, lacunarity, 32);
OVRA_CHECK_FIELD(Billow, noise_quality, 40);
OVRA_CHECK_FIELD(Billow, octaves, 44);
OVRA_CHECK_FIELD(Billow, persistence, 48);
OVRA_CHECK_FIELD(Billow, seed, 56);
OVRA_CHECK_FIELD(Billow, padding, 60);

struct CheckerBoard : KindOf<ModuleType::CHECKERBOARD, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(CheckerBoard, 24);

struct Const : KindOf<ModuleType::CONSTANT, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double const_value = 0.0;
};
OVRA_CHECK_RECORD(Const, 32);
OVRA_CHECK_FIELD(Const, const_value, 24);

struct Cylinders : KindOf<ModuleType::CYLINDERS, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
};
OVRA_CHECK_RECORD(Cylinders, 32);
OVRA_CHECK_FIELD(Cylinders, frequency, 24);

/// Perlin noise. The field is spelled `persistance` here (`persistence` in Billow).
struct Perlin : KindOf<ModuleType::PERLIN, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    // PerlinNoiseGenerator::GenerateNoise overwrites all six settings, so these defaults count
    // only for a record filled elsewhere.
    double frequency = 1.0;
    double lacunarity = 2.0;
    std::uint32_t noise_quality = 1;
    std::int32_t octaves = 6;
    double persistance = 0.5;
    std::int32_t seed = 0;
    std::uint32_t padding = 0;
};
OVRA_CHECK_RECORD(Perlin, 64);
OVRA_CHECK_FIELD(Perlin, frequency, 24);
OVRA_CHECK_FIELD(Perlin, lacunarity, 32);
OVRA_CHECK_FIELD(Perlin, noise_quality, 40);
OVRA_CHECK_FIELD(Perlin, octaves, 44);
OVRA_CHECK_FIELD(Perlin, persistance, 48);
OVRA_CHECK_FIELD(Perlin, seed, 56);
OVRA_CHECK_FIELD(Perlin, padding, 60);

// Has no persistence, since libnoise derives the weight of each octave from the lacunarity. The
// seed therefore follows octaves directly, at 48 and not at 56 as in Billow and Perlin.
struct RidgedMulti : KindOf<ModuleType::RIDGEDMULTI, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
    double lacunarity = 2.0;
    std::uint32_t noise_quality = 1;
    std::int32_t octaves = 6;
    std::int32_t seed = 0;
    std::uint32_t padding = 0;
};
OVRA_CHECK_RECORD(RidgedMulti, 56);
OVRA_CHECK_FIELD(RidgedMulti, frequency, 24);
OVRA_CHECK_FIELD(RidgedMulti, lacunarity, 32);
OVRA_CHECK_FIELD(RidgedMulti, noise_quality, 40);
OVRA_CHECK_FIELD(RidgedMulti, octaves, 44);
OVRA_CHECK_FIELD(RidgedMulti, seed, 48);
OVRA_CHECK_FIELD(RidgedMulti, padding, 52);

struct Spheres : KindOf<ModuleType::SPHERES, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
};
OVRA_CHECK_RECORD(Spheres, 32);
OVRA_CHECK_FIELD(Spheres, frequency, 24);

// Gives each cell a value of its own, scaled by the displacement; with the distance enabled,
// libnoise also adds the distance to the nearest cell point. The frequency comes after these two,
// at 40, while the other generators that have one keep it at 24.
struct Voronoi : KindOf<ModuleType::VORONOI, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double displacement = 1.0;
    Bool32 enable_distance = true;
    // Brings the frequency to 40, a multiple of 8, after the 4-byte flag.
    std::uint32_t padding_1 = 0;
    double frequency = 1.0;
    std::int32_t seed = 0;
    std::uint32_t padding_2 = 0;
};
OVRA_CHECK_RECORD(Voronoi, 56);
OVRA_CHECK_FIELD(Voronoi, displacement, 24);
OVRA_CHECK_FIELD(Voronoi, enable_distance, 32);
OVRA_CHECK_FIELD(Voronoi, padding_1, 36);
OVRA_CHECK_FIELD(Voronoi, frequency, 40);
OVRA_CHECK_FIELD(Voronoi, seed, 48);
OVRA_CHECK_FIELD(Voronoi, padding_2, 52);

// --- selectors (two sources, one control) -----------------------------------------

struct Blend : KindOf<ModuleType::BLEND, 2, 1> {
    // The control weighs the two sources: in libnoise -1 gives source 0, 1 gives source 1, and 0
    // an equal mix.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Blend, 24);

// Gives source 1 where the control lies between the bounds and source 0 elsewhere: with the
// defaults a control of 0.3 picks source 1 and 1.5 picks source 0. A falloff of 0 switches
// abruptly at the bounds; a larger one blends the sources around them.
struct Select : KindOf<ModuleType::SELECT, 2, 1> {
    Module header{kType, kSourceCount, kControlCount};
    double edge_falloff = 0.0;
    double lower_bound = -1.0;
    double upper_bound = 1.0;
};
OVRA_CHECK_RECORD(Select, 48);
OVRA_CHECK_FIELD(Select, edge_falloff, 24);
OVRA_CHECK_FIELD(Select, lower_bound, 32);
OVRA_CHECK_FIELD(Select, upper_bound, 40);

// --- transformers and cache (one source; Displace adds three controls) ------------

struct Cache : KindOf<ModuleType::CACHE, 1, 0> {
    // Libnoise's cache keeps the value of the last position asked for, which pays when several
    // modules share one source.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Cache, 24);

/// Controls 0, 1 and 2 displace the x, y and z of the position fed to the source.
struct Displace : KindOf<ModuleType::DISPLACE, 1, 3> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_RECORD(Displace, 24);

/// Angles in degrees.
struct RotatePoint : KindOf<ModuleType::ROTATEPOINT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double x_angle = 0.0;
    double y_angle = 0.0;
    double z_angle = 0.0;
};
OVRA_CHECK_RECORD(RotatePoint, 48);
OVRA_CHECK_FIELD(RotatePoint, x_angle, 24);
OVRA_CHECK_FIELD(RotatePoint, y_angle, 32);
OVRA_CHECK_FIELD(RotatePoint, z_angle, 40);

// Multiplies the position before the source sees it, not the source's output as ScaleBias does. An
// x_scale of 2.0 makes features half as wide along x.
struct ScalePoint : KindOf<ModuleType::SCALEPOINT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double x_scale = 1.0;
    double y_scale = 1.0;
    double z_scale = 1.0;
};
OVRA_CHECK_RECORD(ScalePoint, 48);
OVRA_CHECK_FIELD(ScalePoint, x_scale, 24);
OVRA_CHECK_FIELD(ScalePoint, y_scale, 32);
OVRA_CHECK_FIELD(ScalePoint, z_scale, 40);

// Adds the offsets to the position fed to the source; the defaults of 0 leave it in place.
// PerlinNoiseGenerator puts one of these behind its Perlin module.
struct TranslatePoint : KindOf<ModuleType::TRANSLATEPOINT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double x_translation = 0.0;
    double y_translation = 0.0;
    double z_translation = 0.0;
};
OVRA_CHECK_RECORD(TranslatePoint, 48);
OVRA_CHECK_FIELD(TranslatePoint, x_translation, 24);
OVRA_CHECK_FIELD(TranslatePoint, y_translation, 32);
OVRA_CHECK_FIELD(TranslatePoint, z_translation, 40);

// Shifts the position by noise before it reaches the source. The power scales the shift, the
// frequency sets how quickly it changes, and the roughness is the octave count of that noise.
struct Turbulence : KindOf<ModuleType::TURBULENCE, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
    double power = 1.0;
    // The two 4-byte fields fill 40 to 47, so this record needs no padding.
    std::int32_t roughness = 3;
    std::int32_t seed = 0;
};
OVRA_CHECK_RECORD(Turbulence, 48);
OVRA_CHECK_FIELD(Turbulence, frequency, 24);
OVRA_CHECK_FIELD(Turbulence, power, 32);
OVRA_CHECK_FIELD(Turbulence, roughness, 40);
OVRA_CHECK_FIELD(Turbulence, seed, 44);

#undef OVRA_CHECK_FIELD
#undef OVRA_CHECK_RECORD

/// The largest record of any kind (Curve).
inline constexpr std::size_t kLargestRecordSize = sizeof(Curve);

}  // namespace Ovra::LibNoiseModules
