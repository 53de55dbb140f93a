// ProceduralParameter<Plain>: the shape shared by the procedural parameter
// kinds, a plain kind plus the rules a value generator draws a new current
// value by: bounds, mean, deviation and distribution (see
// random/procedural_float_generator.h and its siblings).
//
// The kinds themselves are ProceduralFloat, ProceduralInteger and ProceduralUlong
// (and Seed, a ProceduralUlong). A new one spans its whole value type and is
// drawn uniformly. Every setter stores exactly what it is given: no test of
// the bounds against each other, no clamping, no test of the deviation.
#pragma once

#include <limits>

#include "framework/parameters/distribution.h"

namespace Pavix {

template <typename Plain>
class ProceduralParameter : public Plain {
public:
    using Plain::Plain;
    using ValueType = typename Plain::ValueType;

    void SetMaxValue(ValueType value) { max_value = value; }
    ValueType GetMaxValue() const { return max_value; }
    void SetMinValue(ValueType value) { min_value = value; }
    ValueType GetMinValue() const { return min_value; }
    void SetMeanValue(ValueType value) { mean_value = value; }
    ValueType GetMeanValue() const { return mean_value; }
    void SetDeviationValue(ValueType value) { deviation_value = value; }
    ValueType GetDeviationValue() const { return deviation_value; }
    void SetDistribution(Distribution value) { distribution = value; }
    Distribution GetDistribution() const { return distribution; }

    /// Upper bound of the value.
    ValueType max_value = 0;
    /// Lower bound of the value.
    ValueType min_value = 0;
    /// Mean of the distribution.
    ValueType mean_value = 0;
    /// Deviation of the distribution.
    ValueType deviation_value = 0;
    /// How a value generator draws the value.
    Distribution distribution = NONE;

protected:
    /// Sets all seven values: 0 for current, default, mean and deviation, the
    /// type's largest and lowest values for the bounds, UNIFORM. The plain
    /// kind's own Setup does not run.
    void Setup() override {
        this->current_value = 0;
        this->default_value = 0;
        max_value = std::numeric_limits<ValueType>::max();
        min_value = std::numeric_limits<ValueType>::lowest();
        mean_value = 0;
        deviation_value = 0;
        distribution = UNIFORM;
    }
};

}  // namespace Pavix
