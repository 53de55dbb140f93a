/* The noise plug-in's wire format: the records the binding (noise/) writes and
 * the plug-in (plugins/libnoise/) reads, defined once, in C, for both sides.
 *
 * Native byte order. Every record is its fields in declaration order with
 * natural alignment, an 8-byte field at a multiple of 8; padding is spelled out
 * as fields and is zero. A boolean takes 4 bytes: 1 for true, 0 for false.
 *
 * A module record is the 24-byte header (NoiseWireModule) and, from offset 24,
 * the fields of the kind the header's module_type names; kinds without fields
 * of their own are the header alone. Links (16 bytes) and points (32 bytes) are
 * passed as arrays of consecutive records with a separate count.
 *
 * The checks at the end fix every size, offset and kind number; the binding's
 * own description types are checked against these structs, so neither side can
 * change the format alone.
 *
 * Sections: kind numbers; header, link and point; the kinds' records; checks. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* --- kind numbers (the header's module_type) ----------------------------------------- */

enum NoiseWireKind {
    NOISE_WIRE_DEFAULT = 0, /* a bare description: names no module */
    NOISE_WIRE_ABS = 1,
    NOISE_WIRE_CLAMP = 2,
    NOISE_WIRE_CURVE = 3,
    NOISE_WIRE_EXPONENT = 4,
    NOISE_WIRE_INVERT = 5,
    NOISE_WIRE_SCALEBIAS = 6,
    NOISE_WIRE_TERRACE = 7,
    NOISE_WIRE_ADD = 8,
    NOISE_WIRE_MAX = 9,
    NOISE_WIRE_MIN = 10,
    NOISE_WIRE_MULTIPLY = 11,
    NOISE_WIRE_POWER = 12,
    NOISE_WIRE_BILLOW = 13,
    NOISE_WIRE_CHECKERBOARD = 14,
    NOISE_WIRE_CONSTANT = 15,
    NOISE_WIRE_CYLINDERS = 16,
    NOISE_WIRE_PERLIN = 17,
    NOISE_WIRE_RIDGEDMULTI = 18,
    NOISE_WIRE_SPHERES = 19,
    NOISE_WIRE_VORONOI = 20,
    NOISE_WIRE_BLEND = 21,
    NOISE_WIRE_SELECT = 22,
    NOISE_WIRE_CACHE = 23,
    NOISE_WIRE_DISPLACE = 24,
    NOISE_WIRE_ROTATEPOINT = 25,
    NOISE_WIRE_SCALEPOINT = 26,
    NOISE_WIRE_TRANSLATEPOINT = 27,
    NOISE_WIRE_TURBULENCE = 28,
    NOISE_WIRE_KIND_COUNT = 29 /* one past the last kind */
};

/* --- header, link and point ------------------------------------------------------------- */

/* The common header of every module record. */
typedef struct NoiseWireModule {
    int32_t module_type; /* a NoiseWireKind */
    int32_t source_module_count;
    int32_t control_module_count;
    uint32_t padding;
    uint64_t id; /* unique among the modules of one generator; never 0 */
} NoiseWireModule;

/* A link into one input slot: `index` counts from 0 within the sources or within
 * the controls of the linking module; `id` names the module feeding the slot. */
typedef struct NoiseWireLink {
    int32_t index;
    uint32_t padding;
    uint64_t id;
} NoiseWireLink;

/* A position the plug-in reads and the noise value it writes there. */
typedef struct NoiseWirePoint {
    double x;
    double y;
    double z;
    double height;
} NoiseWirePoint;

/* --- the kinds' records (header first) --------------------------------------------------- */
/* Abs, Invert, Add, Max, Min, Multiply, Power, CheckerBoard, Blend, Cache and
 * Displace are a NoiseWireModule alone. */

typedef struct NoiseWireClamp {
    NoiseWireModule header;
    double upper_bound;
    double lower_bound;
} NoiseWireClamp;

/* Four control points, (input, output) pairs. */
typedef struct NoiseWireCurve {
    NoiseWireModule header;
    double input_value_1;
    double output_value_1;
    double input_value_2;
    double output_value_2;
    double input_value_3;
    double output_value_3;
    double input_value_4;
    double output_value_4;
} NoiseWireCurve;

typedef struct NoiseWireExponent {
    NoiseWireModule header;
    double exponent;
} NoiseWireExponent;

typedef struct NoiseWireScaleBias {
    NoiseWireModule header;
    double bias;
    double scale;
} NoiseWireScaleBias;

/* Four control points. */
typedef struct NoiseWireTerrace {
    NoiseWireModule header;
    uint32_t invert_terraces; /* boolean */
    uint32_t padding;
    double input_value_1;
    double input_value_2;
    double input_value_3;
    double input_value_4;
} NoiseWireTerrace;

/* noise_quality: 0 fast, 1 standard, 2 best. */
typedef struct NoiseWireBillow {
    NoiseWireModule header;
    double frequency;
    double lacunarity;
    uint32_t noise_quality;
    int32_t octaves;
    double persistence;
    int32_t seed;
    uint32_t padding;
} NoiseWireBillow;

typedef struct NoiseWireConst {
    NoiseWireModule header;
    double const_value;
} NoiseWireConst;

typedef struct NoiseWireCylinders {
    NoiseWireModule header;
    double frequency;
} NoiseWireCylinders;

/* Billow's layout; the field is spelled `persistance` here. */
typedef struct NoiseWirePerlin {
    NoiseWireModule header;
    double frequency;
    double lacunarity;
    uint32_t noise_quality;
    int32_t octaves;
    double persistance;
    int32_t seed;
    uint32_t padding;
} NoiseWirePerlin;

typedef struct NoiseWireRidgedMulti {
    NoiseWireModule header;
    double frequency;
    double lacunarity;
    uint32_t noise_quality;
    int32_t octaves;
    int32_t seed;
    uint32_t padding;
} NoiseWireRidgedMulti;

typedef struct NoiseWireSpheres {
    NoiseWireModule header;
    double frequency;
} NoiseWireSpheres;

typedef struct NoiseWireVoronoi {
    NoiseWireModule header;
    double displacement;
    uint32_t enable_distance; /* boolean */
    uint32_t padding_1;
    double frequency;
    int32_t seed;
    uint32_t padding_2;
} NoiseWireVoronoi;

typedef struct NoiseWireSelect {
    NoiseWireModule header;
    double edge_falloff;
    double lower_bound;
    double upper_bound;
} NoiseWireSelect;

/* Angles in degrees. */
typedef struct NoiseWireRotatePoint {
    NoiseWireModule header;
    double x_angle;
    double y_angle;
    double z_angle;
} NoiseWireRotatePoint;

typedef struct NoiseWireScalePoint {
    NoiseWireModule header;
    double x_scale;
    double y_scale;
    double z_scale;
} NoiseWireScalePoint;

typedef struct NoiseWireTranslatePoint {
    NoiseWireModule header;
    double x_translation;
    double y_translation;
    double z_translation;
} NoiseWireTranslatePoint;

typedef struct NoiseWireTurbulence {
    NoiseWireModule header;
    double frequency;
    double power;
    int32_t roughness;
    int32_t seed;
} NoiseWireTurbulence;

#ifdef __cplusplus
}
#endif

/* --- checks ------------------------------------------------------------------------------ */

#ifdef __cplusplus
#define NOISE_WIRE_CHECK(condition, what) static_assert(condition, what)
#else
#define NOISE_WIRE_CHECK(condition, what) _Static_assert(condition, what)
#endif
#define NOISE_WIRE_SIZE(Record, size) NOISE_WIRE_CHECK(sizeof(Record) == (size), #Record " size")
#define NOISE_WIRE_AT(Record, field, offset) \
    NOISE_WIRE_CHECK(offsetof(Record, field) == (offset), #Record "." #field " offset")

NOISE_WIRE_CHECK(sizeof(int32_t) == 4 && sizeof(uint64_t) == 8 && sizeof(double) == 8,
                 "fixed-size fields");

NOISE_WIRE_SIZE(NoiseWireModule, 24);
NOISE_WIRE_AT(NoiseWireModule, module_type, 0);
NOISE_WIRE_AT(NoiseWireModule, source_module_count, 4);
NOISE_WIRE_AT(NoiseWireModule, control_module_count, 8);
NOISE_WIRE_AT(NoiseWireModule, padding, 12);
NOISE_WIRE_AT(NoiseWireModule, id, 16);

NOISE_WIRE_SIZE(NoiseWireLink, 16);
NOISE_WIRE_AT(NoiseWireLink, index, 0);
NOISE_WIRE_AT(NoiseWireLink, padding, 4);
NOISE_WIRE_AT(NoiseWireLink, id, 8);

NOISE_WIRE_SIZE(NoiseWirePoint, 32);
NOISE_WIRE_AT(NoiseWirePoint, x, 0);
NOISE_WIRE_AT(NoiseWirePoint, y, 8);
NOISE_WIRE_AT(NoiseWirePoint, z, 16);
NOISE_WIRE_AT(NoiseWirePoint, height, 24);

NOISE_WIRE_SIZE(NoiseWireClamp, 40);
NOISE_WIRE_AT(NoiseWireClamp, upper_bound, 24);
NOISE_WIRE_AT(NoiseWireClamp, lower_bound, 32);

NOISE_WIRE_SIZE(NoiseWireCurve, 88);
NOISE_WIRE_AT(NoiseWireCurve, input_value_1, 24);
NOISE_WIRE_AT(NoiseWireCurve, output_value_1, 32);
NOISE_WIRE_AT(NoiseWireCurve, input_value_2, 40);
NOISE_WIRE_AT(NoiseWireCurve, output_value_2, 48);
NOISE_WIRE_AT(NoiseWireCurve, input_value_3, 56);
NOISE_WIRE_AT(NoiseWireCurve, output_value_3, 64);
NOISE_WIRE_AT(NoiseWireCurve, input_value_4, 72);
NOISE_WIRE_AT(NoiseWireCurve, output_value_4, 80);

NOISE_WIRE_SIZE(NoiseWireExponent, 32);
NOISE_WIRE_AT(NoiseWireExponent, exponent, 24);

NOISE_WIRE_SIZE(NoiseWireScaleBias, 40);
NOISE_WIRE_AT(NoiseWireScaleBias, bias, 24);
NOISE_WIRE_AT(NoiseWireScaleBias, scale, 32);

NOISE_WIRE_SIZE(NoiseWireTerrace, 64);
NOISE_WIRE_AT(NoiseWireTerrace, invert_terraces, 24);
NOISE_WIRE_AT(NoiseWireTerrace, padding, 28);
NOISE_WIRE_AT(NoiseWireTerrace, input_value_1, 32);
NOISE_WIRE_AT(NoiseWireTerrace, input_value_2, 40);
NOISE_WIRE_AT(NoiseWireTerrace, input_value_3, 48);
NOISE_WIRE_AT(NoiseWireTerrace, input_value_4, 56);

NOISE_WIRE_SIZE(NoiseWireBillow, 64);
NOISE_WIRE_AT(NoiseWireBillow, frequency, 24);
NOISE_WIRE_AT(NoiseWireBillow, lacunarity, 32);
NOISE_WIRE_AT(NoiseWireBillow, noise_quality, 40);
NOISE_WIRE_AT(NoiseWireBillow, octaves, 44);
NOISE_WIRE_AT(NoiseWireBillow, persistence, 48);
NOISE_WIRE_AT(NoiseWireBillow, seed, 56);
NOISE_WIRE_AT(NoiseWireBillow, padding, 60);

NOISE_WIRE_SIZE(NoiseWireConst, 32);
NOISE_WIRE_AT(NoiseWireConst, const_value, 24);

NOISE_WIRE_SIZE(NoiseWireCylinders, 32);
NOISE_WIRE_AT(NoiseWireCylinders, frequency, 24);

NOISE_WIRE_SIZE(NoiseWirePerlin, 64);
NOISE_WIRE_AT(NoiseWirePerlin, frequency, 24);
NOISE_WIRE_AT(NoiseWirePerlin, lacunarity, 32);
NOISE_WIRE_AT(NoiseWirePerlin, noise_quality, 40);
NOISE_WIRE_AT(NoiseWirePerlin, octaves, 44);
NOISE_WIRE_AT(NoiseWirePerlin, persistance, 48);
NOISE_WIRE_AT(NoiseWirePerlin, seed, 56);
NOISE_WIRE_AT(NoiseWirePerlin, padding, 60);

NOISE_WIRE_SIZE(NoiseWireRidgedMulti, 56);
NOISE_WIRE_AT(NoiseWireRidgedMulti, frequency, 24);
NOISE_WIRE_AT(NoiseWireRidgedMulti, lacunarity, 32);
NOISE_WIRE_AT(NoiseWireRidgedMulti, noise_quality, 40);
NOISE_WIRE_AT(NoiseWireRidgedMulti, octaves, 44);
NOISE_WIRE_AT(NoiseWireRidgedMulti, seed, 48);
NOISE_WIRE_AT(NoiseWireRidgedMulti, padding, 52);

NOISE_WIRE_SIZE(NoiseWireSpheres, 32);
NOISE_WIRE_AT(NoiseWireSpheres, frequency, 24);

NOISE_WIRE_SIZE(NoiseWireVoronoi, 56);
NOISE_WIRE_AT(NoiseWireVoronoi, displacement, 24);
NOISE_WIRE_AT(NoiseWireVoronoi, enable_distance, 32);
NOISE_WIRE_AT(NoiseWireVoronoi, padding_1, 36);
NOISE_WIRE_AT(NoiseWireVoronoi, frequency, 40);
NOISE_WIRE_AT(NoiseWireVoronoi, seed, 48);
NOISE_WIRE_AT(NoiseWireVoronoi, padding_2, 52);

NOISE_WIRE_SIZE(NoiseWireSelect, 48);
NOISE_WIRE_AT(NoiseWireSelect, edge_falloff, 24);
NOISE_WIRE_AT(NoiseWireSelect, lower_bound, 32);
NOISE_WIRE_AT(NoiseWireSelect, upper_bound, 40);

NOISE_WIRE_SIZE(NoiseWireRotatePoint, 48);
NOISE_WIRE_AT(NoiseWireRotatePoint, x_angle, 24);
NOISE_WIRE_AT(NoiseWireRotatePoint, y_angle, 32);
NOISE_WIRE_AT(NoiseWireRotatePoint, z_angle, 40);

NOISE_WIRE_SIZE(NoiseWireScalePoint, 48);
NOISE_WIRE_AT(NoiseWireScalePoint, x_scale, 24);
NOISE_WIRE_AT(NoiseWireScalePoint, y_scale, 32);
NOISE_WIRE_AT(NoiseWireScalePoint, z_scale, 40);

NOISE_WIRE_SIZE(NoiseWireTranslatePoint, 48);
NOISE_WIRE_AT(NoiseWireTranslatePoint, x_translation, 24);
NOISE_WIRE_AT(NoiseWireTranslatePoint, y_translation, 32);
NOISE_WIRE_AT(NoiseWireTranslatePoint, z_translation, 40);

NOISE_WIRE_SIZE(NoiseWireTurbulence, 48);
NOISE_WIRE_AT(NoiseWireTurbulence, frequency, 24);
NOISE_WIRE_AT(NoiseWireTurbulence, power, 32);
NOISE_WIRE_AT(NoiseWireTurbulence, roughness, 40);
NOISE_WIRE_AT(NoiseWireTurbulence, seed, 44);

#undef NOISE_WIRE_AT
#undef NOISE_WIRE_SIZE
#undef NOISE_WIRE_CHECK
