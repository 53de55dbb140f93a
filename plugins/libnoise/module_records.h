// The records the noise plug-in receives, as it reads them.
//
// Every module record opens with a 24-byte header (kind, source count, control
// count, 4 bytes of padding, 64-bit id); the kind's own fields follow from offset
// 24, 8-byte fields at multiples of 8, booleans as 4-byte integers (nonzero is
// true). Link records are 16 bytes (slot at 0, id at 8), point records 32 bytes
// (x, y, z, height as doubles). Native byte order throughout.
//
// The plug-in never trusts a record's size: it copies the header, looks up the
// kind, and only then copies exactly that kind's record size.
//
// Sections: kinds; header, link and point; the kinds' records; the kind table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lib_noise_plugin {

// --- kinds --------------------------------------------------------------------------

enum class Kind : std::int32_t {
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

// --- header, link and point -----------------------------------------------------------

struct HeaderRecord {
    std::int32_t module_type;
    std::int32_t source_module_count;
    std::int32_t control_module_count;
    std::uint32_t padding;
    std::uint64_t id;
};
static_assert(sizeof(HeaderRecord) == 24 && offsetof(HeaderRecord, id) == 16);

struct LinkRecord {
    std::int32_t index;
    std::uint32_t padding;
    std::uint64_t id;
};
static_assert(sizeof(LinkRecord) == 16 && offsetof(LinkRecord, id) == 8);

struct PointRecord {
    double x;
    double y;
    double z;
    double height;
};
static_assert(sizeof(PointRecord) == 32 && offsetof(PointRecord, height) == 24);

// --- the kinds' records (header first) --------------------------------------------------

struct ClampRecord {
    HeaderRecord header;
    double upper_bound;
    double lower_bound;
};
static_assert(sizeof(ClampRecord) == 40 && offsetof(ClampRecord, lower_bound) == 32);

struct CurveRecord {
    HeaderRecord header;
    double points[4][2];  // (input, output) pairs
};
static_assert(sizeof(CurveRecord) == 88 && offsetof(CurveRecord, points) == 24);

struct ExponentRecord {
    HeaderRecord header;
    double exponent;
};
static_assert(sizeof(ExponentRecord) == 32 && offsetof(ExponentRecord, exponent) == 24);

struct ScaleBiasRecord {
    HeaderRecord header;
    double bias;
    double scale;
};
static_assert(sizeof(ScaleBiasRecord) == 40 && offsetof(ScaleBiasRecord, scale) == 32);

struct TerraceRecord {
    HeaderRecord header;
    std::uint32_t invert_terraces;
    std::uint32_t padding;
    double points[4];
};
static_assert(sizeof(TerraceRecord) == 64 && offsetof(TerraceRecord, points) == 32);

// Billow and Perlin share one layout (Billow's persistence, Perlin's persistance).
struct FractalRecord {
    HeaderRecord header;
    double frequency;
    double lacunarity;
    std::uint32_t noise_quality;
    std::int32_t octaves;
    double persistence;
    std::int32_t seed;
    std::uint32_t padding;
};
static_assert(sizeof(FractalRecord) == 64);
static_assert(offsetof(FractalRecord, noise_quality) == 40 &&
              offsetof(FractalRecord, octaves) == 44);
static_assert(offsetof(FractalRecord, persistence) == 48 && offsetof(FractalRecord, seed) == 56);

struct RidgedMultiRecord {
    HeaderRecord header;
    double frequency;
    double lacunarity;
    std::uint32_t noise_quality;
    std::int32_t octaves;
    std::int32_t seed;
    std::uint32_t padding;
};
static_assert(sizeof(RidgedMultiRecord) == 56 && offsetof(RidgedMultiRecord, seed) == 48);

// Const, Cylinders and Spheres: one double.
struct ScalarRecord {
    HeaderRecord header;
    double value;
};
static_assert(sizeof(ScalarRecord) == 32 && offsetof(ScalarRecord, value) == 24);

struct VoronoiRecord {
    HeaderRecord header;
    double displacement;
    std::uint32_t enable_distance;
    std::uint32_t padding_1;
    double frequency;
    std::int32_t seed;
    std::uint32_t padding_2;
};
static_assert(sizeof(VoronoiRecord) == 56);
static_assert(offsetof(VoronoiRecord, enable_distance) == 32);
static_assert(offsetof(VoronoiRecord, frequency) == 40 && offsetof(VoronoiRecord, seed) == 48);

struct SelectRecord {
    HeaderRecord header;
    double edge_falloff;
    double lower_bound;
    double upper_bound;
};
static_assert(sizeof(SelectRecord) == 48 && offsetof(SelectRecord, upper_bound) == 40);

// RotatePoint (angles), ScalePoint (scales), TranslatePoint (translations).
struct VectorRecord {
    HeaderRecord header;
    double x;
    double y;
    double z;
};
static_assert(sizeof(VectorRecord) == 48 && offsetof(VectorRecord, z) == 40);

struct TurbulenceRecord {
    HeaderRecord header;
    double frequency;
    double power;
    std::int32_t roughness;
    std::int32_t seed;
};
static_assert(sizeof(TurbulenceRecord) == 48 && offsetof(TurbulenceRecord, seed) == 44);

// --- the kind table ------------------------------------------------------------------------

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
