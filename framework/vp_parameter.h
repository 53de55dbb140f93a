// vPParameter: the base of named parameters that artifacts hold by alias.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "framework/vp_resource.h"

namespace vexaPLY {

class vPParameter : public vPResource {
public:
    using vPResource::vPResource;

    void SetName(std::string new_name) { name = std::move(new_name); }
    /// The name; unset while Setup runs and for parameters created without one.
    const std::optional<std::string>& GetName() const { return name; }

    /// Creation argument: the name (anything a std::string is made from), stored
    /// after Setup; made in place, without a temporary text.
    template <class Text>
    void Construct(Text&& new_name) {
        name.emplace(std::forward<Text>(new_name));
    }

    /// The parameter's own name, separate from the alias an artifact holds it under.
    std::optional<std::string> name;
};

}  // namespace vexaPLY
