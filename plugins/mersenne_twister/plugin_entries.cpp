// The seven C entries of the random plug-in "MersenneTwisterPlugin_v1".
//
// Each takes the caller's alias as a NUL-terminated UTF-8 string, which is only
// read during the call (an added alias is copied). Booleans are 32-bit integers,
// 1 for true. Nothing throws across this boundary: a null alias is answered
// false or NaN, an unregistered alias makes a draw return NaN, and running out
// of memory makes AddGenerator answer false. Only these seven names are
// exported (see exports.map).
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>

#include "plugins/mersenne_twister/generator_table.h"

#define MT_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

using mersenne_twister::GeneratorTable;
using mersenne_twister::RandomStream;

// Never destroyed: a tool whose end of life runs during process exit may still
// remove its generator after static destructors have started.
GeneratorTable& Table() {
    static GeneratorTable* const table = new GeneratorTable;
    return *table;
}

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

template <typename Draw>
double DrawFrom(const char* alias, Draw draw) {
    if (alias == nullptr) {
        return NOT_A_NUMBER;
    }
    double value = NOT_A_NUMBER;
    Table().With(alias, [&](RandomStream& stream) { value = draw(stream); });
    return value;
}

}  // namespace

MT_PLUGIN_ENTRY std::int32_t AddGenerator(const char* alias) {
    if (alias == nullptr) {
        return 0;
    }
    try {
        return Table().Add(alias) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

MT_PLUGIN_ENTRY std::int32_t RemoveGenerator(const char* alias) {
    if (alias == nullptr) {
        return 0;
    }
    return Table().Remove(alias) ? 1 : 0;
}

MT_PLUGIN_ENTRY void RemoveAllGenerators() {
    Table().Clear();
}

MT_PLUGIN_ENTRY void SetSeed(const char* alias, std::uint64_t seed) {
    if (alias == nullptr) {
        return;
    }
    Table().With(alias, [seed](RandomStream& stream) { stream.Seed(seed); });
}

MT_PLUGIN_ENTRY double Normal(const char* alias, double mean, double deviation) {
    return DrawFrom(alias, [=](RandomStream& stream) { return stream.Normal(mean, deviation); });
}

MT_PLUGIN_ENTRY double Uniform(const char* alias, double min, double max) {
    return DrawFrom(alias, [=](RandomStream& stream) { return stream.Uniform(min, max); });
}

MT_PLUGIN_ENTRY double Exponencial(const char* alias, double mean) {
    return DrawFrom(alias, [=](RandomStream& stream) { return stream.Exponencial(mean); });
}
