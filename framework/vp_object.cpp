/*
 * Runs an object's Terminate without letting its exceptions out, logging a failure with the
 * object's identity and its type name, which is demangled and written with dots.
 */
#include "framework/vp_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "platform/base/log.h"

namespace vexaPLY {
namespace detail {

void TerminateAtEndOfLife(vPObject& object) noexcept {
    // An exception leaving this noexcept function would end the process.
    try {
        object.Terminate();
    } catch (const std::exception& failure) {
        platform::LogError(QualifiedTypeName(object) + " " + object.GetID().ToString() +
                           ": Terminate failed at the end of its life: " + failure.what());
    } catch (...) {
        platform::LogError(QualifiedTypeName(object) + " " + object.GetID().ToString() +
                           ": Terminate failed at the end of its life");
    }
}

}  // namespace detail

std::string QualifiedTypeName(const vPObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string_view full = status == 0 && demangled != nullptr ? demangled : mangled;
    std::string name;
    name.reserve(full.size());
    // Each "::" becomes one dot, the extra increment skipping the second colon:
    // "vexaPLY::vPObject" gives "vexaPLY.vPObject".
    for (std::size_t at = 0; at < full.size(); ++at) {
        if (full[at] == ':' && at + 1 < full.size() && full[at + 1] == ':') {
            name.push_back('.');
            ++at;
        } else {
            name.push_back(full[at]);
        }
    }
    // The demangler allocates with malloc, hence free, which accepts the null of a failed call;
    // `full` may view this buffer, so it is released only after the copy.
    std::free(demangled);
    return name;
}

}  // namespace vexaPLY
