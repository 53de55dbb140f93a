// TypedParameter<T>: the shape shared by the plain parameter kinds, a named
// parameter holding a current and a default value of one numeric type.
//
// The kinds themselves are Float, Integer, UnsignedInteger and Ulong (one header
// each). Every setter stores exactly what it is given. Created with its name:
// vexaPLY::Create<Pavix::Float>("width").
#pragma once

#include "framework/vp_parameter.h"

namespace Pavix {

template <typename T>
class TypedParameter : public vexaPLY::vPParameter {
public:
    using vPParameter::vPParameter;
    using ValueType = T;

    void SetValue(T value) { current_value = value; }
    T GetValue() const { return current_value; }
    void SetDefaultValue(T value) { default_value = value; }
    T GetDefaultValue() const { return default_value; }
    /// Copies the default value into the current value.
    void SetToDefault() { current_value = default_value; }

    /// Holds nothing to release.
    void Terminate() override {}

    /// The value in use.
    T current_value = 0;
    /// The value SetToDefault restores.
    T default_value = 0;

protected:
    void Setup() override {}
};

}  // namespace Pavix
