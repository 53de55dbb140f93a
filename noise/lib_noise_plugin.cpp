/*
 * Forwards calls to the native noise library, turning aliases into C strings and integer answers
 * into booleans, and evaluates whole module graphs with it. The public entries are thin shells
 * over file-local functions that each keep their native entry in a function-local static.
 * GeneratePointsHeight uses those functions directly: it adds a temporary generator, feeds it the
 * modules in span order, has the heights computed in place, scales them and drops the generator.
 * The library handle and the count of live generators are shared by the whole process.
 */
#include "noise/lib_noise_plugin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/uuid.h"
#include "framework/vp_manager.h"
#include "noise/module_kinds.h"
#include "noise/px_points.h"
#include "platform/base/alias_text.h"
#include "platform/base/dynamic_library.h"

namespace Ovra {

namespace {

// Constructed once, even when several threads make the first call together, so the entries below
// share one handle.
platform::DynamicLibrary& Library() {
    static platform::DynamicLibrary library{std::string(LibNoisePlugin::LIB_NOISE_PLUGIN)};
    return library;
}

std::atomic<std::int64_t>& LiveGenerators() {
    static std::atomic<std::int64_t> count{0};
    return count;
}

// The raw entries, on a NUL-terminated alias.
std::int32_t CallAddGenerator(const char* alias) {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "AddGenerator");
    const std::int32_t added = entry(alias);
    // Only a nonzero answer counts, so a refused add leaves the number alone. Relaxed order is
    // enough: the increment is atomic in itself and no other data is published through the
    // counter.
    if (added != 0) {
        LiveGenerators().fetch_add(1, std::memory_order_relaxed);
    }
    return added;
}

std::int32_t CallRemoveGenerator(const char* alias) {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "RemoveGenerator");
    const std::int32_t removed = entry(alias);
    if (removed != 0) {
        LiveGenerators().fetch_sub(1, std::memory_order_relaxed);
    }
    return removed;
}

std::int32_t CallClearModules(const char* alias) {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "ClearModules");
    return entry(alias);
}

// Records and links cross as untyped memory, so the plug-in depends on their exact layout, which
// the static_asserts in linked_module.h and module.h pin down.
std::int32_t CallAddModule(const char* alias, const void* module, const LinkedModule* sources,
                           std::int32_t source_count, const LinkedModule* controls,
                           std::int32_t control_count) {
    static platform::LazyEntry<std::int32_t(const char*, const void*, const void*, std::int32_t,
                                            const void*, std::int32_t)>
        entry(Library(), "AddModule");
    return entry(alias, module, sources, source_count, controls, control_count);
}

std::int32_t CallGeneratePoints(const char* alias, Point* points, std::int32_t count) {
    static platform::LazyEntry<std::int32_t(const char*, void*, std::int32_t)> entry(
        Library(), "GeneratePoints");
    return entry(alias, points, count);
}

// Removes the temporary generator of GeneratePointsHeight, also on the way out of
// a failure; a second failure here must not hide the first.
void DropGenerator(const char* alias) noexcept {
    try {
        CallClearModules(alias);
        CallRemoveGenerator(alias);
    } catch (...) {
    }
}

}  // namespace

// The temporary AliasText lives until the end of the full expression, so its C string stays valid
// throughout the native call. The other entries rely on the same rule.
bool LibNoisePlugin::AddGenerator(std::string_view generator_alias) {
    return CallAddGenerator(
               platform::AliasText(generator_alias, "LibNoisePlugin.AddGenerator").CString()) != 0;
}

bool LibNoisePlugin::RemoveGenerator(std::string_view generator_alias) {
    return CallRemoveGenerator(
               platform::AliasText(generator_alias, "LibNoisePlugin.RemoveGenerator").CString()) !=
           0;
}

void LibNoisePlugin::RemoveAllGenerators() {
    static platform::LazyEntry<void()> entry(Library(), "RemoveAllGenerators");
    entry();
    // The native call bypasses CallRemoveGenerator, so the count is reset here instead of being
    // decremented for each generator.
    LiveGenerators().store(0, std::memory_order_relaxed);
}

bool LibNoisePlugin::ClearModules(std::string_view generator_alias) {
    return CallClearModules(
               platform::AliasText(generator_alias, "LibNoisePlugin.ClearModules").CString()) != 0;
}

bool LibNoisePlugin::AddModule(std::string_view generator_alias, const void* module,
                               const LinkedModule* source_modules,
                               std::int32_t source_modules_length,
                               const LinkedModule* control_modules,
                               std::int32_t control_modules_length) {
    return CallAddModule(platform::AliasText(generator_alias, "LibNoisePlugin.AddModule").CString(),
                         module, source_modules, source_modules_length, control_modules,
                         control_modules_length) != 0;
}

bool LibNoisePlugin::GeneratePoints(std::string_view generator_alias, Point* points_data,
                                    std::int32_t point_count) {
    return CallGeneratePoints(
               platform::AliasText(generator_alias, "LibNoisePlugin.GeneratePoints").CString(),
               points_data, point_count) != 0;
}

bool LibNoisePlugin::GeneratePointsHeight(
    std::span<const std::shared_ptr<LibNoiseModules::ModuleHandler>> modules,
    const std::shared_ptr<Pavix::PXPoints>& target_points, float height_scale) {
    if (!target_points) {
        throw vexaPLY::MissingObjectError(
            "LibNoisePlugin.GeneratePointsHeight: the point set is absent");
    }
    // A set without a point array is no error: the graph is still built and evaluated, with a null
    // pointer and a count of 0.
    std::vector<Point>* points = target_points->points ? &*target_points->points : nullptr;
    // Keeps the narrowing cast of the size further down exact; 2147483648 points would not fit.
    // Testing before the generator is added means this throw has nothing to clean up.
    if (points != nullptr &&
        points->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw vexaPLY::IndexError(
            "LibNoisePlugin.GeneratePointsHeight: the point set holds more points than a 32-bit "
            "count");
    }

    vexaPLY::UUID identity;
    // The manager's identity stream, as NewID draws from it, without taking a
    // share of the manager.
    vexaPLY::vPManager::IssueIdentity(identity);
    // A UUID's text takes 36 characters, 32 hex digits and 4 hyphens; the last byte holds the NUL
    // that the native side needs.
    char alias[37];
    identity.WriteText(alias);
    alias[36] = '\0';

    bool generated = false;
    // Stands before the try block: if the library or the entry cannot be found, nothing was added
    // and there is nothing to drop.
    CallAddGenerator(alias);
    try {
        for (const auto& handler : modules) {
            if (!handler) {
                CallAddModule(alias, nullptr, nullptr, 0, nullptr, 0);
                continue;
            }
            // The plug-in reads as many bytes as the header's kind names: the
            // description itself while the header names its own kind. A header
            // rewritten to another kind must not make it read past the
            // description: then it gets a zero-filled copy of full size.
            const auto bytes = handler->GetModuleRecord();
            const void* module = bytes.data();
            // Declared outside the branch because `module` may point into it until CallAddModule
            // returns. It stays unfilled unless the header was rewritten.
            alignas(8) std::array<std::byte, LibNoiseModules::kLargestRecordSize> record;
            if (!handler->HeaderNamesItsKind()) {
                record.fill(std::byte{0});
                // The smaller size bounds the copy on both sides. A bare 24-byte Module renamed to
                // a larger kind has its 24 bytes copied and the rest read as zeros.
                std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
                module = record.data();
            }
            const auto sources = handler->GetSourceModules();
            const auto controls = handler->GetControlModules();
            CallAddModule(alias, module, sources.data(), static_cast<std::int32_t>(sources.size()),
                          controls.data(), static_cast<std::int32_t>(controls.size()));
        }
        Point* data = points != nullptr ? points->data() : nullptr;
        const auto count = points != nullptr ? static_cast<std::int32_t>(points->size()) : 0;
        generated = CallGeneratePoints(alias, data, count) != 0;
        if (generated && points != nullptr) {
            for (Point& point : *points) {
                // The height is narrowed to float before the product, so even a scale of 1.0
                // rounds it: 0.1 becomes about 0.1000000015.
                point.height = static_cast<double>(static_cast<float>(point.height) * height_scale);
            }
        }
    } catch (...) {
        DropGenerator(alias);
        throw;
    }
    // Clearing comes first, while the alias is still registered. Both answers are ignored, so the
    // result reflects the evaluation alone.
    CallClearModules(alias);
    CallRemoveGenerator(alias);
    return generated;
}

std::int64_t LibNoisePlugin::LiveGeneratorCount() {
    // A snapshot that also includes the temporary generators of evaluations still running on other
    // threads.
    return LiveGenerators().load(std::memory_order_relaxed);
}

}  // namespace Ovra
