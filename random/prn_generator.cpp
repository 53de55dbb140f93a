/*
 * Ties a framework tool to its plug-in generator by deriving the same alias from the tool's
 * identity at each call. Setup must register that alias before seeding or drawing; Terminate gives
 * it up.
 */
#include "random/prn_generator.h"

#include "platform/base/log.h"
#include "random/mersenne_twister_plugin.h"

namespace Pavix {
namespace {

using PRNG::MersenneTwisterPlugin;

// Both warnings below spell this number out, so change them together with it.
constexpr double SMALLEST_SPREAD = 0.0000001;

// The tool's alias, the text form of its identity, made afresh for each call
// as the NUL-terminated text the plug-in reads (an identity's text holds no NUL).
class Alias {
public:
    explicit Alias(const vexaPLY::vPObject& tool) {
        tool.GetID().WriteText(text_);
        // The identity's text takes indexes 0 to 35, the terminator the last of the 37.
        text_[36] = '\0';
    }
    // Points into this object: the temporary Alias in each call below lives until the full
    // expression ends, but a view kept longer would dangle.
    MersenneTwisterPlugin::TerminatedAlias View() const { return {text_}; }

private:
    char text_[37];
};

}  // namespace

void PRNGenerator::Setup() {
    MersenneTwisterPlugin::AddGenerator(Alias(*this).View());
}

void PRNGenerator::Terminate() {
    MersenneTwisterPlugin::RemoveGenerator(Alias(*this).View());
}

void PRNGenerator::SetSeed(std::uint64_t seed) {
    MersenneTwisterPlugin::SetSeed(Alias(*this).View(), seed);
}

double PRNGenerator::Normal(double mean, double deviation) {
    if (deviation <= 0) {
        platform::LogWarning(
            "Pavix.PRNGenerator.Normal(): Invalid deviation value. Using deviation=0.0000001.");
        deviation = SMALLEST_SPREAD;
    }
    return MersenneTwisterPlugin::Normal(Alias(*this).View(), mean, deviation);
}

double PRNGenerator::Uniform(double min, double max) {
    return MersenneTwisterPlugin::Uniform(Alias(*this).View(), min, max);
}

double PRNGenerator::Exponencial(double mean) {
    // An exponential distribution's mean is also its standard deviation, hence the floor shared
    // with Normal.
    if (mean <= 0) {
        platform::LogWarning(
            "Pavix.PRNGenerator.Exponencial(): Invalid mean value. Using mean=0.0000001.");
        mean = SMALLEST_SPREAD;
    }
    return MersenneTwisterPlugin::Exponencial(Alias(*this).View(), mean);
}

}  // namespace Pavix
