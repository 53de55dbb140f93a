/*
 * Checks the parameter classes from the outside: the values they hold once created, the order in
 * which creation fills them in, and what their setters store. Two template helpers carry the
 * creation checks, the procedural one first running the plain one, so a single test covers eight
 * kinds. A subclass of the float kind looks inside creation by overriding its setup step. No test
 * shares an object with another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/procedural_ulong.h"
#include "framework/parameters/seed.h"
#include "framework/parameters/ulong.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "random/prn_generator.h"

namespace {

using Pavix::PRNGenerator;
using vexaPLY::Create;

// Every member starts at 0 before Setup, so a probe that dirties nothing shows
// what Setup wrote; it also records whether the name was set while Setup ran.
class ProbeFloat : public Pavix::Float {
public:
    using Float::Float;
    // Starts as true so that the test's check for false also fails if Setup never runs.
    bool name_set_during_setup = true;

protected:
    void Setup() override {
        // The 9s differ from the expected 0, so a 0 read after creation must have been written
        // later and cannot be the members' initial value.
        current_value = 9;
        default_value = 9;
        Float::Setup();
        // Read after the base Setup, so a name stored by that call would be noticed too.
        name_set_during_setup = GetName().has_value();
    }
};

template <typename Kind>
void ExpectPlainValuesAfterCreation(const char* name) {
    SCOPED_TRACE(name);
    const auto parameter = Create<Kind>(std::string(name));
    EXPECT_EQ(parameter->GetValue(), 0);
    EXPECT_EQ(parameter->GetDefaultValue(), 0);
    // GetName gives an optional, so a missing name fails here just as a wrong one does.
    EXPECT_EQ(parameter->GetName(), name);
    EXPECT_EQ(parameter->GetSeed(), 0u);
}

// The limits come as maximum first, then minimum. Their type depends on Kind, which therefore has
// to be named in each call.
template <typename Kind>
void ExpectProceduralValuesAfterCreation(const char* name, typename Kind::ValueType max,
                                         typename Kind::ValueType min) {
    ExpectPlainValuesAfterCreation<Kind>(name);
    const auto parameter = Create<Kind>(std::string(name));
    EXPECT_EQ(parameter->GetMaxValue(), max);
    EXPECT_EQ(parameter->GetMinValue(), min);
    EXPECT_EQ(parameter->GetMeanValue(), 0);
    EXPECT_EQ(parameter->GetDeviationValue(), 0);
    EXPECT_EQ(parameter->GetDistribution(), PRNGenerator::UNIFORM);
}

TEST(Parameters, ValuesAfterCreation) {
    ExpectPlainValuesAfterCreation<Pavix::Float>("width");
    ExpectPlainValuesAfterCreation<Pavix::Integer>("count");
    ExpectPlainValuesAfterCreation<Pavix::UnsignedInteger>("mask");
    ExpectPlainValuesAfterCreation<Pavix::Ulong>("big");
    ExpectProceduralValuesAfterCreation<Pavix::ProceduralFloat>("angle", 3.4028235e38f,
                                                                -3.4028235e38f);
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit in an
    // int.
    ExpectProceduralValuesAfterCreation<Pavix::ProceduralInteger>("octaves", 2147483647,
                                                                  -2147483647 - 1);
    ExpectProceduralValuesAfterCreation<Pavix::ProceduralUlong>("noise_seed", 18446744073709551615u,
                                                                0u);
    ExpectProceduralValuesAfterCreation<Pavix::Seed>("seed", 18446744073709551615u, 0u);
}

TEST(Parameters, SetupRunsBeforeTheNameIsStored) {
    const auto probe = Create<ProbeFloat>(std::string("width"));
    EXPECT_FALSE(probe->name_set_during_setup);
    EXPECT_EQ(probe->GetName(), "width");
    EXPECT_EQ(probe->GetValue(), 0.0f);
    EXPECT_EQ(probe->GetDefaultValue(), 0.0f);
    EXPECT_FALSE(Create<Pavix::Integer>()->GetName().has_value());
}

TEST(Parameters, SetToDefaultRestoresTheDefault) {
    const auto integer = Create<Pavix::Integer>(std::string("count"));
    integer->SetValue(5);
    integer->SetToDefault();
    EXPECT_EQ(integer->GetValue(), 0);
    integer->SetValue(5);
    // Changing the default leaves the current value alone: it stays 5 here and becomes 7 only at
    // the next SetToDefault.
    integer->SetDefaultValue(7);
    EXPECT_EQ(integer->GetValue(), 5);
    integer->SetToDefault();
    EXPECT_EQ(integer->GetValue(), 7);
}

// The values are chosen to expose any clamping or reordering: a maximum of 1 below a minimum of
// 10, a negative deviation, and a value of 500 outside both limits.
TEST(Parameters, SettersStoreExactlyWhatTheyAreGiven) {
    const auto procedural = Create<Pavix::ProceduralInteger>(std::string("octaves"));
    procedural->SetMaxValue(1);
    procedural->SetMinValue(10);
    procedural->SetDeviationValue(-3);
    procedural->SetValue(500);
    procedural->SetDistribution(static_cast<PRNGenerator::Distribution>(42));
    EXPECT_EQ(procedural->GetMaxValue(), 1);
    EXPECT_EQ(procedural->GetMinValue(), 10);
    EXPECT_EQ(procedural->GetDeviationValue(), -3);
    EXPECT_EQ(procedural->GetValue(), 500);
    EXPECT_EQ(procedural->GetDistribution(), 42);

    // All 64 bits survive, the highest one included.
    const std::uint64_t high = 0x8000000000000001u;
    // The value has only its top and bottom bits set: a cut to 32 bits would leave 1, and a trip
    // through a double would lose the bottom bit.
    const auto ulong = Create<Pavix::Ulong>(std::string("big"));
    ulong->SetValue(high);
    ulong->SetDefaultValue(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ulong->GetValue(), high);
    EXPECT_EQ(ulong->GetDefaultValue(), std::numeric_limits<std::uint64_t>::max());
    const auto seed = Create<Pavix::Seed>(std::string("seed"));
    seed->SetMeanValue(high);
    seed->SetSeed(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(seed->GetMeanValue(), high);
    EXPECT_EQ(seed->GetSeed(), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
