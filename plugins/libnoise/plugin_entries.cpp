// The six C entries of the noise plug-in; see lib_noise_plugin.h.
#include <cstddef>
#include <exception>
#include <mutex>

#include "plugins/libnoise/generator_table.h"
#include "plugins/libnoise/lib_noise_plugin.h"

namespace {

using lib_noise_plugin::GeneratorTable;

// Never destroyed: an object whose end of life runs during process exit may still
// call in after static destructors have started.
GeneratorTable& Table() {
    static GeneratorTable* const table = new GeneratorTable;
    return *table;
}

// Runs `use(generator)` with the generator under `alias` locked; 0 for a null or
// unknown alias and for any failure, which never crosses the C boundary.
template <typename Use>
std::int32_t WithGenerator(const char* alias, Use&& use) noexcept {
    if (alias == nullptr) {
        return 0;
    }
    try {
        lib_noise_plugin::Generator* const generator = Table().Find(alias);  // held for this thread
        if (generator == nullptr) {
            return 0;
        }
        std::lock_guard lock(generator->mutex);
        return use(*generator) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

LIB_NOISE_PLUGIN_ENTRY std::int32_t AddGenerator(const char* generator_alias) {
    if (generator_alias == nullptr) {
        return 0;
    }
    try {
        return Table().Add(generator_alias) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

LIB_NOISE_PLUGIN_ENTRY std::int32_t RemoveGenerator(const char* generator_alias) {
    if (generator_alias == nullptr) {
        return 0;
    }
    try {
        return Table().Remove(generator_alias) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

LIB_NOISE_PLUGIN_ENTRY void RemoveAllGenerators() {
    Table().Clear();
}

LIB_NOISE_PLUGIN_ENTRY std::int32_t ClearModules(const char* generator_alias) {
    return WithGenerator(generator_alias, [](lib_noise_plugin::Generator& generator) {
        generator.graph.Clear();
        return true;
    });
}

LIB_NOISE_PLUGIN_ENTRY std::int32_t AddModule(const char* generator_alias, const void* module,
                                              const void* source_modules,
                                              std::int32_t source_modules_length,
                                              const void* control_modules,
                                              std::int32_t control_modules_length) {
    return WithGenerator(generator_alias, [&](lib_noise_plugin::Generator& generator) {
        return generator.graph.AddModule(module, source_modules, source_modules_length,
                                         control_modules, control_modules_length);
    });
}

LIB_NOISE_PLUGIN_ENTRY std::int32_t GeneratePoints(const char* generator_alias, void* points_data,
                                                   std::int32_t point_count) {
    if (point_count < 0) {
        return 0;
    }
    return WithGenerator(generator_alias, [&](lib_noise_plugin::Generator& generator) {
        return generator.graph.Evaluate(points_data, static_cast<std::size_t>(point_count));
    });
}
