// Ulong: a plain parameter of unsigned 64-bit integer type.
#pragma once

#include <cstdint>

#include "framework/parameters/typed_parameter.h"

namespace Pavix {

class Ulong : public TypedParameter<std::uint64_t> {
public:
    using TypedParameter::TypedParameter;
};

}  // namespace Pavix
