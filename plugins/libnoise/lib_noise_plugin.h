// The C interface of the native noise plug-in "LibNoisePlugin_v2"
// (libLibNoisePlugin_v2.so). These six entries are all it exports.
//
// Calling form: text is a NUL-terminated UTF-8 string, read only during the call;
// booleans are 32-bit integers, 1 for true and 0 for false; arrays are a pointer to
// the first record and a separate signed 32-bit count. Records are laid out as
// noise/noise_wire.h defines them. Nothing throws across this boundary
// and nothing is read past what the records' header and counts announce; invalid
// input is answered 0. Safe to call from several threads; one alias should be
// driven by one thread at a time (calls on one alias are serialised).
#pragma once

#include <cstdint>

#if defined(LIB_NOISE_PLUGIN_BUILDING)
#define LIB_NOISE_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))
#else
#define LIB_NOISE_PLUGIN_ENTRY extern "C"
#endif

/// Creates an empty generator under `generator_alias`; 0 when the alias is taken
/// or null, or memory runs out.
LIB_NOISE_PLUGIN_ENTRY std::int32_t AddGenerator(const char* generator_alias);

/// Removes the generator; 0 when there was none.
LIB_NOISE_PLUGIN_ENTRY std::int32_t RemoveGenerator(const char* generator_alias);

/// Removes every generator.
LIB_NOISE_PLUGIN_ENTRY void RemoveAllGenerators();

/// Removes every module of the generator, which stays registered; 0 for an
/// unknown alias.
LIB_NOISE_PLUGIN_ENTRY std::int32_t ClearModules(const char* generator_alias);

/// Adds one module (its record at `module`) with its source and control links.
/// 0 for an unknown alias or any input lib_noise_plugin::NoiseGraph refuses; a
/// refusal leaves the generator unable to generate until ClearModules.
LIB_NOISE_PLUGIN_ENTRY std::int32_t AddModule(const char* generator_alias, const void* module,
                                              const void* source_modules,
                                              std::int32_t source_modules_length,
                                              const void* control_modules,
                                              std::int32_t control_modules_length);

/// Writes the value of the module added last into the height of each point (read
/// x, y, z; write height, in place). 0 for an unknown alias, an empty or incomplete
/// generator, a negative count, a null array with a nonzero count, or a coordinate
/// that is not finite.
LIB_NOISE_PLUGIN_ENTRY std::int32_t GeneratePoints(const char* generator_alias, void* points_data,
                                                   std::int32_t point_count);
