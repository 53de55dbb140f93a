// The drawing step the three value generators share (an internal header of
// random/). Reseeds the tool with the parameter's seed, then by distribution:
//   UNIFORM      Uniform(min, max), converted, stored (no clamp)
//   NORMAL       Normal(mean, deviation), converted, clamped, stored
//   EXPONENCIAL  Exponencial(mean), converted, clamped, stored
//   otherwise    the current value stays
// `convert` turns a draw into std::optional<value type>; no value means the draw
// lies below every minimum.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/errors.h"
#include "framework/vp_resource.h"
#include "random/draw_conversion.h"
#include "random/prn_generator.h"

namespace Pavix::detail {

/// `resource` as a `Wanted`; MissingObjectError when absent, InvalidCastError
/// when of another kind. `generator` and `wanted` name the two in the message.
/// The parameter lives as long as the caller's `resource`, so no owner is added.
template <typename Wanted>
Wanted& ParameterOfKind(const std::shared_ptr<vexaPLY::vPResource>& resource,
                        std::string_view generator, std::string_view wanted) {
    if (!resource) {
        throw vexaPLY::MissingObjectError(std::string(generator) +
                                          ".Generate(): no resource given; it fills a " +
                                          std::string(wanted));
    }
    // Generators are nearly always given their own kind: the exact type answers
    // those without the cast's walk through the class hierarchy.
    vexaPLY::vPResource& held = *resource;
    if (typeid(held) == typeid(Wanted)) {
        return static_cast<Wanted&>(held);
    }
    auto* const parameter = dynamic_cast<Wanted*>(&held);
    if (parameter == nullptr) {
        throw vexaPLY::InvalidCastError(std::string(generator) + ".Generate(): the resource is a " +
                                        vexaPLY::QualifiedTypeName(*resource) + ", not a " +
                                        std::string(wanted));
    }
    return *parameter;
}

template <typename Parameter, typename Convert>
void DrawProceduralValue(PRNGenerator& tool, Parameter& parameter, Convert convert) {
    tool.SetSeed(parameter.GetSeed());
    const auto min = parameter.min_value;
    const auto max = parameter.max_value;
    switch (parameter.distribution) {
        case PRNGenerator::UNIFORM:
            parameter.current_value =
                convert(tool.Uniform(static_cast<double>(min), static_cast<double>(max)))
                    .value_or(min);
            break;
        case PRNGenerator::NORMAL: {
            const auto value = convert(tool.Normal(static_cast<double>(parameter.mean_value),
                                                   static_cast<double>(parameter.deviation_value)));
            parameter.current_value = value ? ClampToBounds(*value, min, max) : min;
            break;
        }
        case PRNGenerator::EXPONENCIAL: {
            const auto value = convert(tool.Exponencial(static_cast<double>(parameter.mean_value)));
            parameter.current_value = value ? ClampToBounds(*value, min, max) : min;
            break;
        }
        default:
            break;
    }
}

}  // namespace Pavix::detail
