/*
 * Follows framework objects from Create to their release, and checks the identities and their text
 * form. Small probe types record what is already in place while Setup runs, and a tool that fails
 * on request shows what happens when Setup or Terminate throws. That tool takes its orders from,
 * and reports to, a file-wide Flags pointer, which must point to live flags from before the tool
 * is made until after it is destroyed.
 */
#include "framework/vp_object.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "framework/vp_concrete.h"
#include "framework/vp_parameter.h"
#include "platform/base/log.h"
#include "test_nodes.h"

namespace {

using framework_test::FrameworkTest;
using vexaPLY::Create;

// Records what it could see of itself while Setup ran.
class ProbeParameter : public vexaPLY::vPParameter {
public:
    using vPParameter::vPParameter;
    void Setup() override {
        id_during_setup = GetID();
        name_set_during_setup = GetName().has_value();
        ++setups;
    }
    void Terminate() override { ++terminations; }
    vexaPLY::UUID id_during_setup;
    // Starts as true, so that only a Setup that really saw no name can turn it false.
    bool name_set_during_setup = true;
    int setups = 0;
    int terminations = 0;
};

class ProbeNode : public vexaPLY::vPConcrete {
public:
    using vPConcrete::vPConcrete;
    void Setup() override {
        maps_empty_during_setup =
            parameters.empty() && abstract_artifacts.empty() && GetChildNodes().empty();
    }
    void Terminate() override {}
    void Update() override {}
    // Starts as false, so a Setup that did not run would fail the test as well.
    bool maps_empty_during_setup = false;
};

// Fails in Setup or Terminate as told, and reports its destruction.
struct Flags {
    bool fail_setup = false;
    bool fail_terminate = false;
    int terminations = 0;
    bool destroyed = false;
};
// Reached through a global because the tool's Setup already runs inside Create, and because the
// result must be readable after the tool is gone.
Flags* current_flags = nullptr;

class FragileTool : public vexaPLY::vPTool {
public:
    using vPTool::vPTool;
    ~FragileTool() override { current_flags->destroyed = true; }
    void Setup() override {
        if (current_flags->fail_setup) {
            throw std::runtime_error("setup refused");
        }
    }
    void Terminate() override {
        // Counted before the possible throw, so a failing Terminate is counted too.
        ++current_flags->terminations;
        if (current_flags->fail_terminate) {
            throw std::runtime_error("terminate refused");
        }
    }
};

TEST_F(FrameworkTest, CreationSetsIdentityBeforeSetupAndNameAfter) {
    auto parameter = Create<ProbeParameter>(std::string("width"));
    EXPECT_FALSE(parameter->id_during_setup.IsNil());
    EXPECT_EQ(parameter->id_during_setup, parameter->GetID());
    // The name is stored only after Setup, so Setup can rely on the identity but not on the name.
    EXPECT_FALSE(parameter->name_set_during_setup);
    EXPECT_EQ(parameter->GetName(), "width");
    EXPECT_EQ(parameter->setups, 1);

    auto unnamed = Create<ProbeParameter>();
    EXPECT_FALSE(unnamed->GetName().has_value());
    EXPECT_NE(unnamed->GetID(), parameter->GetID());
}

TEST_F(FrameworkTest, LiveObjectsAreCountedUntilReleased) {
    // Other objects may be alive already, so the test compares against this count and not against
    // zero.
    const std::int64_t before = vexaPLY::LiveObjectCount();
    auto parameter = Create<ProbeParameter>();
    auto node = Create<ProbeNode>();
    EXPECT_EQ(vexaPLY::LiveObjectCount(), before + 2);
    parameter.reset();
    node.reset();
    EXPECT_EQ(vexaPLY::LiveObjectCount(), before);
}

TEST_F(FrameworkTest, ContainersExistAndAreEmptyDuringSetup) {
    EXPECT_TRUE(Create<ProbeNode>()->maps_empty_during_setup);
}

TEST_F(FrameworkTest, EndOfLifeRunsTerminateThenReleasesEvenWhenTerminateFails) {
    Flags flags;
    current_flags = &flags;
    {
        auto tool = Create<FragileTool>();
        tool->Terminate();  // an early Terminate; the end of life runs it again
    }
    // One call was made by hand and one by the end of life: an early Terminate does not replace
    // the final one.
    EXPECT_EQ(flags.terminations, 2);
    EXPECT_TRUE(flags.destroyed);

    // Assigned in place, so current_flags still points to the same, now cleared, object.
    flags = Flags{};
    flags.fail_terminate = true;
    platform::CapturedLog log;
    // Drops the only reference. The exception from Terminate must not come out of the release; the
    // checks below look for it in the log.
    Create<FragileTool>().reset();
    EXPECT_EQ(flags.terminations, 1);
    EXPECT_TRUE(flags.destroyed);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, platform::LogLevel::ERROR);
    EXPECT_NE(log.Entries()[0].line.find("terminate refused"), std::string::npos);
}

TEST_F(FrameworkTest, FailureInSetupGivesNoObject) {
    Flags flags;
    flags.fail_setup = true;
    current_flags = &flags;
    EXPECT_THROW(Create<FragileTool>(), std::runtime_error);
    // The object had been constructed when Setup threw, so its destructor still has to run.
    EXPECT_TRUE(flags.destroyed);
    // Terminate belongs to objects whose Setup succeeded, so it is not called here.
    EXPECT_EQ(flags.terminations, 0);
}

TEST(UUID, TextFormIsTheVersionFourForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = vexaPLY::UUID::NewRandom().ToString();
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t at = 0; at < text.size(); ++at) {
            // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23: 32 digits
            // and 4 hyphens make 36 characters.
            if (at == 8 || at == 13 || at == 18 || at == 23) {
                EXPECT_EQ(text[at], '-') << text;
            } else {
                // The casts are needed because these functions are undefined for negative values,
                // which a plain char can hold.
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[at])) &&
                            !std::isupper(static_cast<unsigned char>(text[at])))
                    << text;
            }
        }
        EXPECT_EQ(text[14], '4') << text;
        // The first digit of the fourth group carries the variant in its two top bits, binary 10,
        // which leaves only 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(UUID, TextFormSpellsTheBytesInOrder) {
    // None of these has version 4 in its third group: the text form spells the bytes as they are
    // and does not force the version or the variant.
    const struct {
        std::array<std::uint8_t, 16> bytes;
        const char* text;
    } kCases[] = {
        {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e,
          0x0f},
         "00010203-0405-0607-0809-0a0b0c0d0e0f"},
        {{0xf0, 0xe1, 0xd2, 0xc3, 0xb4, 0xa5, 0x96, 0x87, 0x78, 0x69, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e,
          0xff},
         "f0e1d2c3-b4a5-9687-7869-5a4b3c2d1eff"},
        {{}, "00000000-0000-0000-0000-000000000000"},
    };
    for (const auto& entry : kCases) {
        vexaPLY::UUID id;
        id.bytes = entry.bytes;
        EXPECT_EQ(id.ToString(), entry.text);
        char written[37];
        // The spare character is set to something other than a terminator, so that a terminating
        // zero written past the text would be noticed.
        written[36] = '#';
        id.WriteText(written);
        EXPECT_EQ(std::string(written, 36), entry.text);
        EXPECT_EQ(written[36], '#') << "WriteText writes exactly 36 characters";
    }
}

TEST(UUID, AForkedChildNeverRepeatsItsParentsIdentities) {
    // A forked child starts with a copy of the parent's memory, including random bytes drawn in
    // advance. If the child used that copy, both processes would produce the same next identity.
    static_cast<void>(vexaPLY::UUID::NewRandom());  // the parent's block is now filled
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const vexaPLY::UUID id = vexaPLY::UUID::NewRandom();
        const bool written = write(pipe_ends[1], id.bytes.data(), id.bytes.size()) ==
                             static_cast<ssize_t>(id.bytes.size());
        // Leaves at once, without the rest of the test program and without flushing output buffers
        // copied from the parent.
        _exit(written ? 0 : 1);
    }
    const vexaPLY::UUID parent_id = vexaPLY::UUID::NewRandom();
    vexaPLY::UUID child_id;
    // Blocks until the child has written, so no other signal between the two processes is needed.
    ASSERT_EQ(read(pipe_ends[0], child_id.bytes.data(), child_id.bytes.size()),
              static_cast<ssize_t>(child_id.bytes.size()));
    int status = 0;
    // Collects the ended child, so that it does not remain as a zombie.
    waitpid(child, &status, 0);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    EXPECT_NE(child_id, parent_id);
}

TEST_F(FrameworkTest, ResourceSeedStartsAtZeroAndKeepsAllBits) {
    auto parameter = Create<ProbeParameter>();
    EXPECT_EQ(parameter->GetSeed(), 0u);
    // All 64 bits are set, so passing the seed through a narrower or a floating-point type would
    // change it.
    parameter->SetSeed(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(parameter->GetSeed(), std::numeric_limits<std::uint64_t>::max());
}

TEST_F(FrameworkTest, QualifiedTypeNameUsesDots) {
    // The C++ spelling framework_test::JournalNode becomes a name with a dot in place of the
    // double colon.
    EXPECT_EQ(vexaPLY::QualifiedTypeName(*Create<framework_test::JournalNode>()),
              "framework_test.JournalNode");
}

TEST_F(FrameworkTest, CastObjectNamesWhatIsWrong) {
    // Held as the base type, so each cast has to look at the real type of the object.
    std::shared_ptr<vexaPLY::vPParameter> parameter = Create<ProbeParameter>();
    EXPECT_NO_THROW(vexaPLY::CastObject<ProbeParameter>(parameter, "width"));
    EXPECT_THROW(vexaPLY::CastObject<vexaPLY::vPConcrete>(parameter, "width"),
                 vexaPLY::InvalidCastError);
    // An empty pointer is reported as a missing object, apart from the error for an object of the
    // wrong type.
    EXPECT_THROW(vexaPLY::CastObject<ProbeParameter>(std::shared_ptr<vexaPLY::vPParameter>(), "w"),
                 vexaPLY::MissingObjectError);
}

}  // namespace
