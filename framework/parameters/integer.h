// Integer: a plain parameter of signed 32-bit integer type.
#pragma once

#include <cstdint>

#include "framework/parameters/typed_parameter.h"

namespace Pavix {

class Integer : public TypedParameter<std::int32_t> {
public:
    using TypedParameter::TypedParameter;
};

}  // namespace Pavix
