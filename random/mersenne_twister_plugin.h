// The binding to the native random plug-in "MersenneTwisterPlugin_v1".
//
// The plug-in keeps independent pseudo-random generators, each named by a text
// alias chosen by the caller. Every operation here passes its arguments to the
// plug-in's entry of the same name and returns its result; the library is
// opened, and each entry looked up, at the entry's first call (see
// platform/base/dynamic_library.h for where the library is looked for).
//
// Failures: a library or entry that cannot be found raises platform::LoadError;
// an alias holding a NUL character (which the plug-in would read cut short)
// raises platform::Error. Thread-safe; one alias is driven by one thread
// at a time.
#pragma once

#include <cstdint>
#include <string_view>

namespace PRNG {

class MersenneTwisterPlugin {
public:
    /// Name of the native library, without the platform's prefix and suffix.
    static constexpr std::string_view MERSENNE_TWISTER_PLUGIN = "MersenneTwisterPlugin_v1";

    /// Creates a generator under `alias`; false when the alias is taken.
    static bool AddGenerator(std::string_view alias);
    /// Destroys the generator under `alias`; false when there was none.
    static bool RemoveGenerator(std::string_view alias);
    /// Destroys every generator of the plug-in.
    static void RemoveAllGenerators();
    /// Restarts the generator under `alias` from `seed` (all 64 bits count).
    static void SetSeed(std::string_view alias, std::uint64_t seed);
    /// Next normal value with `mean` and standard deviation `deviation`.
    static double Normal(std::string_view alias, double mean, double deviation);
    /// Next uniform value from `min` towards `max` (max itself excluded).
    static double Uniform(std::string_view alias, double min, double max);
    /// Next exponential value with mean `mean`.
    static double Exponencial(std::string_view alias, double mean);

    /// An alias the caller has already made as the plug-in reads it: `text` is
    /// NUL-terminated and holds no other NUL (a tool's identity text, for one).
    /// Passed on as it is, without the checked copy a string_view alias gets.
    struct TerminatedAlias {
        const char* text;
    };
    static bool AddGenerator(TerminatedAlias alias);
    static bool RemoveGenerator(TerminatedAlias alias);
    static void SetSeed(TerminatedAlias alias, std::uint64_t seed);
    static double Normal(TerminatedAlias alias, double mean, double deviation);
    static double Uniform(TerminatedAlias alias, double min, double max);
    static double Exponencial(TerminatedAlias alias, double mean);

    /// Diagnostics: generators this binding has added and not yet removed (an
    /// AddGenerator answered true, less each RemoveGenerator answered true, back
    /// to 0 at RemoveAllGenerators). Exact unless RemoveAllGenerators runs while
    /// other threads add.
    static std::int64_t LiveGeneratorCount();
};

}  // namespace PRNG
