// A stand-in for the noise plug-in, built twice into folders of their own under
// the names of the real one: once without its GeneratePoints entry, once with
// a GeneratePoints that always answers false. The fault tests put one of them
// next to a copy of the test program.
#define LIB_NOISE_PLUGIN_BUILDING
#include "plugins/libnoise/lib_noise_plugin.h"

std::int32_t AddGenerator(const char*) {
    return 1;
}
std::int32_t RemoveGenerator(const char*) {
    return 1;
}
void RemoveAllGenerators() {}
std::int32_t ClearModules(const char*) {
    return 1;
}
std::int32_t AddModule(const char*, const void*, const void*, std::int32_t, const void*,
                       std::int32_t) {
    return 1;
}
#if !defined(FAKE_NOISE_WITHOUT_GENERATE_POINTS)
std::int32_t GeneratePoints(const char*, void*, std::int32_t) {
    return 0;
}
#endif
