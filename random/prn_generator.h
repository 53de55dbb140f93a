// PRNGenerator: the framework tool through which the track library draws
// pseudo-random numbers.
//
// Each tool owns one generator of the native random plug-in, registered under
// the text form of the tool's identity (its alias, derived at every call and
// never stored). Setup registers it, Terminate removes it (safe to run twice).
// Users seed with SetSeed before drawing and reseed whenever a value must not
// depend on earlier draws. One thread at a time uses a tool.
//
// Failures: a missing plug-in library or entry raises platform::LoadError from
// creation, the draws and Terminate alike.
#pragma once

#include <cstdint>

#include "framework/parameters/distribution.h"
#include "framework/vp_generator.h"

namespace Pavix {

class PRNGenerator : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;

    /// How a procedural parameter's value is drawn (framework/parameters/distribution.h),
    /// with its values named in the tool's scope too.
    using Distribution = Pavix::Distribution;
    static constexpr Distribution NONE = Pavix::NONE;
    static constexpr Distribution UNIFORM = Pavix::UNIFORM;
    static constexpr Distribution NORMAL = Pavix::NORMAL;
    static constexpr Distribution EXPONENCIAL = Pavix::EXPONENCIAL;

    /// Removes the tool's plug-in generator; a second run is harmless.
    void Terminate() override;

    /// Restarts the tool's generator from `seed`. Unrelated to any resource's seed.
    void SetSeed(std::uint64_t seed);

    /// A normal draw. A deviation of 0 or less is replaced by 0.0000001 with a
    /// warning in the log; a NaN deviation passes unchanged.
    double Normal(double mean, double deviation);

    /// A uniform draw from `min` towards `max`, both passed to the plug-in
    /// unchanged (also when min is above max).
    double Uniform(double min, double max);

    /// An exponential draw with mean `mean`. A mean of 0 or less is replaced by
    /// 0.0000001 with a warning in the log; a NaN mean passes unchanged.
    double Exponencial(double mean);

protected:
    /// Registers the tool's plug-in generator (the answer is not needed).
    void Setup() override;
};

}  // namespace Pavix
