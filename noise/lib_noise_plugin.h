// The binding to the native noise plug-in "LibNoisePlugin_v2".
//
// The plug-in keeps noise generators named by text aliases; each is filled with
// module records and their links and then asked for the noise value at points.
// The entries here pass their arguments to the plug-in's entry of the same name
// and return its answer; the library is opened, and each entry looked up, at the
// entry's first call (platform/base/dynamic_library.h says where it is looked for).
// GeneratePointsHeight is the one operation the rest of the system evaluates
// noise with.
//
// Failures: a library or entry that cannot be found raises platform::LoadError;
// an alias holding a NUL character (which the plug-in would read cut short)
// raises platform::Error. Thread-safe; one alias is driven by one thread
// at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "noise/linked_module.h"
#include "noise/module_handler.h"
#include "noise/point.h"

namespace Pavix {
class PXPoints;
}

namespace Ovra {

class LibNoisePlugin {
public:
    /// Name of the native library, without the platform's prefix and suffix.
    static constexpr std::string_view LIB_NOISE_PLUGIN = "LibNoisePlugin_v2";

    // --- the six entries ---------------------------------------------------------------

    /// Creates an empty generator under `generator_alias`; false when it is taken.
    static bool AddGenerator(std::string_view generator_alias);
    /// Removes the generator; false when there was none.
    static bool RemoveGenerator(std::string_view generator_alias);
    /// Removes every generator of the plug-in.
    static void RemoveAllGenerators();
    /// Removes every module of the generator, which stays registered.
    static bool ClearModules(std::string_view generator_alias);
    /// Adds one module record (`module`: its header and the fields of its kind, or
    /// null) with its links. False when the plug-in refuses it.
    static bool AddModule(std::string_view generator_alias, const void* module,
                          const LinkedModule* source_modules, std::int32_t source_modules_length,
                          const LinkedModule* control_modules, std::int32_t control_modules_length);
    /// Writes the generator's output value into the height of each of the
    /// `point_count` points, in place. False when the plug-in could not.
    static bool GeneratePoints(std::string_view generator_alias, Point* points_data,
                               std::int32_t point_count);

    // --- evaluation ------------------------------------------------------------------------

    /// Evaluates the graph `modules` (output last) at every point of
    /// `target_points` through a temporary plug-in generator named by a fresh
    /// identity, and multiplies each height by `height_scale` in 32-bit floats.
    /// True when the heights were computed; on false they are left as the plug-in
    /// wrote them, unscaled. The temporary generator is cleared and removed in
    /// every case. A null handler goes to the plug-in as a null module record.
    /// Fails with vexaPLY::MissingObjectError when `target_points` is absent, and
    /// with vexaPLY::IndexError when its array is longer than a 32-bit count.
    static bool GeneratePointsHeight(
        std::span<const std::shared_ptr<LibNoiseModules::ModuleHandler>> modules,
        const std::shared_ptr<Pavix::PXPoints>& target_points, float height_scale);

    /// Diagnostics: generators this binding has added and not yet removed (an
    /// AddGenerator answered true, less each RemoveGenerator answered true, back to
    /// 0 at RemoveAllGenerators).
    static std::int64_t LiveGeneratorCount();
};

}  // namespace Ovra
