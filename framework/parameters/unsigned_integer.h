// UnsignedInteger: a plain parameter of unsigned 32-bit integer type.
#pragma once

#include <cstdint>

#include "framework/parameters/typed_parameter.h"

namespace Pavix {

class UnsignedInteger : public TypedParameter<std::uint32_t> {
public:
    using TypedParameter::TypedParameter;
};

}  // namespace Pavix
