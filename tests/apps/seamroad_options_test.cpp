// The game program's command line, read in-process.
#include "apps/seamroad/seamroad_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

seamroad_app::ParsedCommandLine Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "seamroad");
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return seamroad_app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(SeamroadOptions, SeedsAreDecimalNumbersOfSixtyFourBits) {
    const struct {
        const char* text;
        std::uint64_t seed;
    } kValid[] = {{"0", 0}, {"666", 666}, {"18446744073709551615", UINT64_MAX}};
    for (const auto& c : kValid) {
        EXPECT_EQ(Parse({"--seed", c.text}).options.seed, c.seed) << c.text;
    }
    for (const char* text : {"-1", "18446744073709551616", "99999999999999999999999", "+5", "0x10",
                             "1e3", " 7", "7 ", "", "abc", "12abc"}) {
        SCOPED_TRACE(std::string("--seed '") + text + "'");
        try {
            Parse({"--seed", text});
            ADD_FAILURE() << "accepted";
        } catch (const seamroad_app::OptionError& error) {
            EXPECT_NE(std::string(error.what()).find("--seed"), std::string::npos) << error.what();
        }
    }
}

TEST(SeamroadOptions, SecondsAreFinitePositiveAndAtMostADay) {
    EXPECT_EQ(Parse({"--headless", "--seconds", "86400"}).options.seconds, 86400.0);
    EXPECT_EQ(Parse({"--headless", "--seconds", "0.5"}).options.seconds, 0.5);
    for (const char* text : {"1e10", "86400.5", "inf", "nan", "0", "-1", "x"}) {
        SCOPED_TRACE(std::string("--seconds ") + text);
        try {
            Parse({"--headless", "--seconds", text});
            ADD_FAILURE() << "accepted";
        } catch (const seamroad_app::OptionError& error) {
            EXPECT_NE(std::string(error.what()).find("--seconds"), std::string::npos)
                << error.what();
        }
    }
}

TEST(SeamroadOptions, FrameStepsAndTheAutopilotsTimeAreBounded) {
    EXPECT_DOUBLE_EQ(Parse({"--headless", "--frame-step", "0.001"}).options.frame_step, 0.001);
    const struct {
        std::vector<std::string> words;
        const char* option;
    } kRefused[] = {
        {{"--headless", "--frame-step", "0"}, "--frame-step"},
        {{"--headless", "--frame-step", "0.00001"}, "--frame-step"},
        {{"--headless", "--frame-step", "1"}, "--frame-step"},
        {{"--headless", "--frame-step", "nan"}, "--frame-step"},
        {{"--frame-step", "0.01"}, "--frame-step"},
        {{"--headless", "--seconds", "86400", "--frame-step", "0.001"}, "--seconds"},
        {{"--autopilot", "--steer-off-after", "1e39"}, "--steer-off-after"},
        {{"--autopilot", "--steer-off-after", "inf"}, "--steer-off-after"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.words[c.words.size() - 1]);
        try {
            Parse(c.words);
            ADD_FAILURE() << "accepted";
        } catch (const seamroad_app::OptionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.option), std::string::npos) << error.what();
        }
    }
}

TEST(SeamroadOptions, VerboseIsOffUnlessAsked) {
    EXPECT_FALSE(Parse({}).options.verbose);
    EXPECT_TRUE(Parse({"--verbose"}).options.verbose);
    EXPECT_TRUE(Parse({"--headless", "--verbose"}).options.verbose);
}

}  // namespace
