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
#include "noise/noise_wire.h"

namespace Ovra::LibNoiseModules {

// Every kind is checked against its record in noise/noise_wire.h: the same kind
// number, size and field offsets.
#define OVRA_CHECK_RECORD(Kind, Wire, number)                                         \
    static_assert(ModuleKind<Kind>, #Kind " is a record");                            \
    static_assert(static_cast<std::int32_t>(Kind::kType) == (number), #Kind " kind"); \
    static_assert(offsetof(Kind, header) == offsetof(Wire, header), #Kind);           \
    static_assert(sizeof(Kind) == sizeof(Wire), #Kind " record size")
// For kinds with no fields of their own, which have no wire struct to name: the size is compared
// with the bare NoiseWireModule, 24 bytes. Adding a double to such a kind makes it 32 bytes and
// stops the build until the kind gets its own wire record and moves to OVRA_CHECK_RECORD.
#define OVRA_CHECK_HEADER_ONLY(Kind, number)                                          \
    static_assert(ModuleKind<Kind>, #Kind " is a record");                            \
    static_assert(static_cast<std::int32_t>(Kind::kType) == (number), #Kind " kind"); \
    static_assert(offsetof(Kind, header) == 0, #Kind);                                \
    static_assert(sizeof(Kind) == sizeof(NoiseWireModule), #Kind " record size")
// One `field` argument is looked up in both structs, so a field must have the same name on both
// sides. Offset and size are compared but not the type, which is how a Bool32 can stand against a
// uint32_t. OVRA_CHECK_RECORD compares only the total size, so each new field needs its own line
// here.
#define OVRA_CHECK_FIELD(Kind, field, Wire)                                           \
    static_assert(offsetof(Kind, field) == offsetof(Wire, field), #Kind "::" #field); \
    static_assert(sizeof(Kind::field) == sizeof(Wire::field), #Kind "::" #field " size")

// --- modifiers (one source) -------------------------------------------------------

struct Abs : KindOf<ModuleType::ABS, 1, 0> {
    // The header has to stay the first member and KindOf must add no storage: the check below
    // wants offset 0 and a total of 24 bytes. The type and counts come from the constants of the
    // KindOf base, so they are changed in the base's arguments and not here.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Abs, NOISE_WIRE_ABS);

// The upper bound comes first, at offset 24, and the lower at 32. Select stores its bounds the
// other way round, so code filling both kinds should go by field name, not by position.
struct Clamp : KindOf<ModuleType::CLAMP, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double upper_bound = 1.0;
    double lower_bound = 1.0;  // 1.0 as well: a new clamp holds its source at 1
};
OVRA_CHECK_RECORD(Clamp, NoiseWireClamp, NOISE_WIRE_CLAMP);
OVRA_CHECK_FIELD(Clamp, upper_bound, NoiseWireClamp);
OVRA_CHECK_FIELD(Clamp, lower_bound, NoiseWireClamp);

// Inputs and outputs alternate: point n has its input at 24 + 16 * (n - 1) and its output 8 bytes
// later, so point 3 sits at 56 and 64. The default points lie on the line output = input. libnoise
// wants at least four points for a curve and rejects two with the same input value, so the four
// inputs must stay distinct.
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
OVRA_CHECK_RECORD(Curve, NoiseWireCurve, NOISE_WIRE_CURVE);
OVRA_CHECK_FIELD(Curve, input_value_1, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, output_value_1, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, input_value_2, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, output_value_2, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, input_value_3, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, output_value_3, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, input_value_4, NoiseWireCurve);
OVRA_CHECK_FIELD(Curve, output_value_4, NoiseWireCurve);

// libnoise maps the source from -1..1 to 0..1, raises it to the exponent and maps it back. With
// exponent 2 a source of 0 becomes 0.5, then 0.25, and comes out as -0.5; the default 1.0 leaves
// values in that range as they are.
struct Exponent : KindOf<ModuleType::EXPONENT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double exponent = 1.0;
};
OVRA_CHECK_RECORD(Exponent, NoiseWireExponent, NOISE_WIRE_EXPONENT);
OVRA_CHECK_FIELD(Exponent, exponent, NoiseWireExponent);

struct Invert : KindOf<ModuleType::INVERT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Invert, NOISE_WIRE_INVERT);

// The output is source * scale + bias, so the defaults pass the source through. Scale 0.5 with
// bias 0.5 turns -1..1 into 0..1. The bias is stored before the scale.
struct ScaleBias : KindOf<ModuleType::SCALEBIAS, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double bias = 0.0;
    double scale = 1.0;
};
OVRA_CHECK_RECORD(ScaleBias, NoiseWireScaleBias, NOISE_WIRE_SCALEBIAS);
OVRA_CHECK_FIELD(ScaleBias, bias, NoiseWireScaleBias);
OVRA_CHECK_FIELD(ScaleBias, scale, NoiseWireScaleBias);

struct Terrace : KindOf<ModuleType::TERRACE, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    // Bool32 and not bool: the wire field is a 4-byte uint32_t, and a 1-byte bool would fail the
    // size check below.
    Bool32 invert_terraces = true;
    // Fills bytes 28 to 31 so that the first double starts at 32, a multiple of 8. Left unnamed,
    // the gap would still be there but with unspecified bytes.
    std::uint32_t padding = 0;
    // Terrace points are single values, with no output beside them as in Curve. libnoise rejects
    // duplicates, so the four must stay distinct.
    double input_value_1 = -1.0;
    double input_value_2 = -0.5;
    double input_value_3 = 0.5;
    double input_value_4 = 1.0;
};
OVRA_CHECK_RECORD(Terrace, NoiseWireTerrace, NOISE_WIRE_TERRACE);
OVRA_CHECK_FIELD(Terrace, invert_terraces, NoiseWireTerrace);
OVRA_CHECK_FIELD(Terrace, padding, NoiseWireTerrace);
OVRA_CHECK_FIELD(Terrace, input_value_1, NoiseWireTerrace);
OVRA_CHECK_FIELD(Terrace, input_value_2, NoiseWireTerrace);
OVRA_CHECK_FIELD(Terrace, input_value_3, NoiseWireTerrace);
OVRA_CHECK_FIELD(Terrace, input_value_4, NoiseWireTerrace);

// --- combiners (two sources) ------------------------------------------------------

struct Add : KindOf<ModuleType::ADD, 2, 0> {
    // Two sources fill link indices 0 and 1. For Add, Max, Min and Multiply swapping them gives
    // the same result; Power is the exception.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Add, NOISE_WIRE_ADD);

struct Max : KindOf<ModuleType::MAX, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Max, NOISE_WIRE_MAX);

struct Min : KindOf<ModuleType::MIN, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Min, NOISE_WIRE_MIN);

struct Multiply : KindOf<ModuleType::MULTIPLY, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Multiply, NOISE_WIRE_MULTIPLY);

// Source 0 is the base and source 1 the exponent, so the slot order matters: 2 and 3 give 8,
// swapped they give 9. A negative base with a fractional exponent has no real result and yields
// NaN.
struct Power : KindOf<ModuleType::POWER, 2, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Power, NOISE_WIRE_POWER);

// --- generators (no inputs) -------------------------------------------------------

struct Billow : KindOf<ModuleType::BILLOW, 0, 0> {
    // Both counts are 0: a generator computes its value from the position and its own fields, so
    // it has no slot for a link to fill.
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
    // The frequency is multiplied by this from one octave to the next: with the defaults the six
    // octaves run at 1, 2, 4, 8, 16 and 32.
    double lacunarity = 2.0;
    // 1 is the standard quality in the wire format's numbering. Together with octaves it fills the
    // 8 bytes from 40, so persistence lands on 48 without padding.
    std::uint32_t noise_quality = 1;
    std::int32_t octaves = 6;
    // The amplitude factor from one octave to the next: 1, 0.5, 0.25 and so on.
    double persistence = 0.5;
    std::int32_t seed = 0;
    // Tail padding, bytes 60 to 63. The doubles' alignment would round the record up to 64 bytes
    // anyway; naming the field gives those bytes a defined zero.
    std::uint32_t padding = 0;
};
OVRA_CHECK_RECORD(Billow, NoiseWireBillow, NOISE_WIRE_BILLOW);
OVRA_CHECK_FIELD(Billow, frequency, NoiseWireBillow);
OVRA_CHECK_FIELD(Billow, lacunarity, NoiseWireBillow);
OVRA_CHECK_FIELD(Billow, noise_quality, NoiseWireBillow);
OVRA_CHECK_FIELD(Billow, octaves, NoiseWireBillow);
OVRA_CHECK_FIELD(Billow, persistence, NoiseWireBillow);
OVRA_CHECK_FIELD(Billow, seed, NoiseWireBillow);
OVRA_CHECK_FIELD(Billow, padding, NoiseWireBillow);

// libnoise's checkerboard has unit-sized squares and no parameters; to change their size, feed it
// through a ScalePoint.
struct CheckerBoard : KindOf<ModuleType::CHECKERBOARD, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(CheckerBoard, NOISE_WIRE_CHECKERBOARD);

// The struct is Const while its kind is CONSTANT, number 15, in both enumerations.
struct Const : KindOf<ModuleType::CONSTANT, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double const_value = 0.0;
};
OVRA_CHECK_RECORD(Const, NoiseWireConst, NOISE_WIRE_CONSTANT);
OVRA_CHECK_FIELD(Const, const_value, NoiseWireConst);

struct Cylinders : KindOf<ModuleType::CYLINDERS, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
};
OVRA_CHECK_RECORD(Cylinders, NoiseWireCylinders, NOISE_WIRE_CYLINDERS);
OVRA_CHECK_FIELD(Cylinders, frequency, NoiseWireCylinders);

/// Perlin noise. The field is spelled `persistance` here (`persistence` in Billow).
struct Perlin : KindOf<ModuleType::PERLIN, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
    double lacunarity = 2.0;
    std::uint32_t noise_quality = 1;
    std::int32_t octaves = 6;
    // The spelling is part of the check: OVRA_CHECK_FIELD uses this name for NoiseWirePerlin too,
    // so renaming it on one side alone does not compile.
    double persistance = 0.5;
    std::int32_t seed = 0;
    std::uint32_t padding = 0;
};
OVRA_CHECK_RECORD(Perlin, NoiseWirePerlin, NOISE_WIRE_PERLIN);
OVRA_CHECK_FIELD(Perlin, frequency, NoiseWirePerlin);
OVRA_CHECK_FIELD(Perlin, lacunarity, NoiseWirePerlin);
OVRA_CHECK_FIELD(Perlin, noise_quality, NoiseWirePerlin);
OVRA_CHECK_FIELD(Perlin, octaves, NoiseWirePerlin);
OVRA_CHECK_FIELD(Perlin, persistance, NoiseWirePerlin);
OVRA_CHECK_FIELD(Perlin, seed, NoiseWirePerlin);
OVRA_CHECK_FIELD(Perlin, padding, NoiseWirePerlin);

// There is no persistence field, so the seed follows octaves at offset 48 and the record is 56
// bytes, 8 fewer than Perlin. Offset 48 holds persistance in a Perlin record, so the two layouts
// can't be read as each other.
struct RidgedMulti : KindOf<ModuleType::RIDGEDMULTI, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
    double lacunarity = 2.0;
    std::uint32_t noise_quality = 1;
    std::int32_t octaves = 6;
    std::int32_t seed = 0;
    std::uint32_t padding = 0;
};
OVRA_CHECK_RECORD(RidgedMulti, NoiseWireRidgedMulti, NOISE_WIRE_RIDGEDMULTI);
OVRA_CHECK_FIELD(RidgedMulti, frequency, NoiseWireRidgedMulti);
OVRA_CHECK_FIELD(RidgedMulti, lacunarity, NoiseWireRidgedMulti);
OVRA_CHECK_FIELD(RidgedMulti, noise_quality, NoiseWireRidgedMulti);
OVRA_CHECK_FIELD(RidgedMulti, octaves, NoiseWireRidgedMulti);
OVRA_CHECK_FIELD(RidgedMulti, seed, NoiseWireRidgedMulti);
OVRA_CHECK_FIELD(RidgedMulti, padding, NoiseWireRidgedMulti);

struct Spheres : KindOf<ModuleType::SPHERES, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
};
OVRA_CHECK_RECORD(Spheres, NoiseWireSpheres, NOISE_WIRE_SPHERES);
OVRA_CHECK_FIELD(Spheres, frequency, NoiseWireSpheres);

// Each 4-byte field that has no partner gets its own padding: enable_distance at 32 is followed by
// padding_1 so that frequency starts at 40, and seed at 48 by padding_2 to end the record at 56.
// In libnoise, displacement scales the random value given to each cell, and enable_distance adds
// the distance to the nearest seed point.
struct Voronoi : KindOf<ModuleType::VORONOI, 0, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double displacement = 1.0;
    Bool32 enable_distance = true;
    std::uint32_t padding_1 = 0;
    double frequency = 1.0;
    std::int32_t seed = 0;
    std::uint32_t padding_2 = 0;
};
OVRA_CHECK_RECORD(Voronoi, NoiseWireVoronoi, NOISE_WIRE_VORONOI);
OVRA_CHECK_FIELD(Voronoi, displacement, NoiseWireVoronoi);
OVRA_CHECK_FIELD(Voronoi, enable_distance, NoiseWireVoronoi);
OVRA_CHECK_FIELD(Voronoi, padding_1, NoiseWireVoronoi);
OVRA_CHECK_FIELD(Voronoi, frequency, NoiseWireVoronoi);
OVRA_CHECK_FIELD(Voronoi, seed, NoiseWireVoronoi);
OVRA_CHECK_FIELD(Voronoi, padding_2, NoiseWireVoronoi);

// --- selectors (two sources, one control) -----------------------------------------

struct Blend : KindOf<ModuleType::BLEND, 2, 1> {
    // The control is counted apart from the sources, so its link index is 0 and not 2. Its value
    // sets the mix: -1 gives source 0, 1 gives source 1, and 0 the average of both.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Blend, NOISE_WIRE_BLEND);

// Source 1 is output where the control lies between the bounds, source 0 elsewhere. The lower
// bound must be below the upper.
struct Select : KindOf<ModuleType::SELECT, 2, 1> {
    Module header{kType, kSourceCount, kControlCount};
    // Half-width of the blend around each bound; 0.0 switches abruptly. libnoise limits it to half
    // the distance between the bounds, so with the default -1 and 1 at most 1 takes effect.
    double edge_falloff = 0.0;
    double lower_bound = -1.0;
    double upper_bound = 1.0;
};
OVRA_CHECK_RECORD(Select, NoiseWireSelect, NOISE_WIRE_SELECT);
OVRA_CHECK_FIELD(Select, edge_falloff, NoiseWireSelect);
OVRA_CHECK_FIELD(Select, lower_bound, NoiseWireSelect);
OVRA_CHECK_FIELD(Select, upper_bound, NoiseWireSelect);

// --- transformers and cache (one source; Displace adds three controls) ------------

struct Cache : KindOf<ModuleType::CACHE, 1, 0> {
    // A cache keeps the last position and its value, and answers a repeat of that position without
    // evaluating the source again. It pays off when one module feeds several others.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Cache, NOISE_WIRE_CACHE);

/// Controls 0, 1 and 2 displace the x, y and z of the position fed to the source.
struct Displace : KindOf<ModuleType::DISPLACE, 1, 3> {
    // libnoise itself numbers the displacing modules as sources 1 to 3; here they are controls
    // counted from 0, and the source count stays 1.
    Module header{kType, kSourceCount, kControlCount};
};
OVRA_CHECK_HEADER_ONLY(Displace, NOISE_WIRE_DISPLACE);

/// Angles in degrees.
struct RotatePoint : KindOf<ModuleType::ROTATEPOINT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double x_angle = 0.0;
    double y_angle = 0.0;
    double z_angle = 0.0;
};
OVRA_CHECK_RECORD(RotatePoint, NoiseWireRotatePoint, NOISE_WIRE_ROTATEPOINT);
OVRA_CHECK_FIELD(RotatePoint, x_angle, NoiseWireRotatePoint);
OVRA_CHECK_FIELD(RotatePoint, y_angle, NoiseWireRotatePoint);
OVRA_CHECK_FIELD(RotatePoint, z_angle, NoiseWireRotatePoint);

// Scales the position, not the output: with x_scale 2, the value at x = 3 is the source's at 6, so
// larger factors make the pattern smaller. The neutral default is therefore 1.0, since 0 would
// flatten an axis to a single coordinate.
struct ScalePoint : KindOf<ModuleType::SCALEPOINT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double x_scale = 1.0;
    double y_scale = 1.0;
    double z_scale = 1.0;
};
OVRA_CHECK_RECORD(ScalePoint, NoiseWireScalePoint, NOISE_WIRE_SCALEPOINT);
OVRA_CHECK_FIELD(ScalePoint, x_scale, NoiseWireScalePoint);
OVRA_CHECK_FIELD(ScalePoint, y_scale, NoiseWireScalePoint);
OVRA_CHECK_FIELD(ScalePoint, z_scale, NoiseWireScalePoint);

// The offsets are added to the position before the source is read: with x_translation 2, the value
// at x = 3 is the source's at 5, which shifts the pattern towards lower x.
struct TranslatePoint : KindOf<ModuleType::TRANSLATEPOINT, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double x_translation = 0.0;
    double y_translation = 0.0;
    double z_translation = 0.0;
};
OVRA_CHECK_RECORD(TranslatePoint, NoiseWireTranslatePoint, NOISE_WIRE_TRANSLATEPOINT);
OVRA_CHECK_FIELD(TranslatePoint, x_translation, NoiseWireTranslatePoint);
OVRA_CHECK_FIELD(TranslatePoint, y_translation, NoiseWireTranslatePoint);
OVRA_CHECK_FIELD(TranslatePoint, z_translation, NoiseWireTranslatePoint);

// libnoise displaces the position with three Perlin modules, one per axis, seeded with seed, seed
// + 1 and seed + 2. Power scales the displacement, and roughness is the octave count of those
// modules. The two 4-byte fields at 40 and 44 pair up, so the 48-byte record needs no padding.
struct Turbulence : KindOf<ModuleType::TURBULENCE, 1, 0> {
    Module header{kType, kSourceCount, kControlCount};
    double frequency = 1.0;
    double power = 1.0;
    std::int32_t roughness = 3;
    std::int32_t seed = 0;
};
OVRA_CHECK_RECORD(Turbulence, NoiseWireTurbulence, NOISE_WIRE_TURBULENCE);
OVRA_CHECK_FIELD(Turbulence, frequency, NoiseWireTurbulence);
OVRA_CHECK_FIELD(Turbulence, power, NoiseWireTurbulence);
OVRA_CHECK_FIELD(Turbulence, roughness, NoiseWireTurbulence);
OVRA_CHECK_FIELD(Turbulence, seed, NoiseWireTurbulence);

#undef OVRA_CHECK_FIELD
#undef OVRA_CHECK_HEADER_ONLY
#undef OVRA_CHECK_RECORD

/// The largest record of any kind (Curve).
inline constexpr std::size_t kLargestRecordSize = sizeof(Curve);

}  // namespace Ovra::LibNoiseModules
