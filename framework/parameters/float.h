// Float: a plain parameter of 32-bit float type.
#pragma once

#include "framework/parameters/typed_parameter.h"

namespace Pavix {

class Float : public TypedParameter<float> {
public:
    using TypedParameter::TypedParameter;

protected:
    /// Sets the current and default values to 0.
    void Setup() override {
        current_value = 0;
        default_value = 0;
    }
};

}  // namespace Pavix
