// The game program's command line, read in-process.
#include "apps/seamroad/seamroad_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/seed_code.h"

namespace {

// Stands the program's name in front, as a shell would, and hands the words over as argc and argv.
// The pointers in argv belong to `words`, which lives until the call is over. A refusal leaves
// here as the OptionError that the tests catch.
seamroad_app::ParsedCommandLine Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "seamroad");
    std::vector<const char*> argv;
    // The loop must go by reference: c_str() of a copy would dangle as soon as the turn ends. For
    // the same reason `words` may not change once its pointers are taken.
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return seamroad_app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(SeamroadOptions, SeedsAreDecimalNumbersOfSixtyFourBits) {
    const struct {
        const char* text;
        std::uint64_t seed;
    } kValid[] = {{"0", 0}, {"666", 666}, {"18446744073709551615", UINT64_MAX}};
    // The largest valid seed is 2^64 - 1; one more, 18446744073709551616, is among the refused
    // texts below.
    for (const auto& c : kValid) {
        EXPECT_EQ(Parse({"--seed", c.text}).options.road.seed, c.seed) << c.text;
    }
    // A plain strtoull would wrap "-1" round, skip the space of " 7" and stop at the letter in
    // "12abc". The whole text has to be digits, so signs, hex, exponents, spaces on either side
    // and the empty text are refused too.
    for (const char* text : {"-1", "18446744073709551616", "99999999999999999999999", "+5", "0x10",
                             "1e3", " 7", "7 ", "", "abc", "12abc"}) {
        SCOPED_TRACE(std::string("--seed '") + text + "'");
        try {
            Parse({"--seed", text});
            // Reached only when Parse did not throw. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const seamroad_app::OptionError& error) {
            EXPECT_NE(std::string(error.what()).find("--seed"), std::string::npos) << error.what();
        }
    }
}

TEST(SeamroadOptions, ARoadComesFromASeedACodeOrTheDay) {
    // No words at all and the code MT0 must give the same seed, 666, and the same kind, CLASSIC,
    // while seed 7 is of kind CODE. The long code shows that lower case and hyphens are accepted.
    // A daily road without --date takes the current UTC day.
    const struct {
        std::vector<std::string> words;
        std::uint64_t seed;
        game::Road::Kind kind;
    } kRoads[] = {
        {{}, 666, game::Road::Kind::CLASSIC},
        {{"--seed", "7"}, 7, game::Road::Kind::CODE},
        {{"--seed-code", "MT0"}, 666, game::Road::Kind::CLASSIC},
        {{"--seed-code", "fzzz-zzzz-zzzz-zb"}, UINT64_MAX, game::Road::Kind::CODE},
        {{"--daily", "--date", "2027-01-03"}, 16555416574651853646ull, game::Road::Kind::DAILY},
        {{"--daily"}, game::DailySeed(game::TodayUtc()), game::Road::Kind::DAILY},
    };
    for (const auto& c : kRoads) {
        const seamroad_app::SeamroadOptions options = Parse(c.words).options;
        EXPECT_EQ(options.road.seed, c.seed);
        EXPECT_EQ(options.road.kind, c.kind);
    }
    EXPECT_TRUE(Parse({}).options.ghost);
    EXPECT_TRUE(Parse({"--ghost"}).options.ghost);
    EXPECT_FALSE(Parse({"--no-ghost"}).options.ghost);

    // The first five rows are values that cannot be read: U is character 3 of MTU0, counting from
    // one, MT1 differs from the accepted MT0 only in its last character, and 2027 is no leap year.
    // The other rows are words that do not go together: --date without --daily, two sources for
    // one road, and both ghost options.
    const struct {
        std::vector<std::string> words;
        const char* message_part;
    } kRefused[] = {
        {{"--seed-code", "MTU0"},
         "--seed-code \"MTU0\": character 3 ('U') is not a code character"},
        {{"--seed-code", "MT1"}, "the check character does not match: a character is mistyped"},
        {{"--daily", "--date", "2027-02-29"},
         "--date: \"2027-02-29\" is not a day of the calendar"},
        {{"--daily", "--date", "tomorrow"}, "--date: \"tomorrow\""},
        {{"--date", "2027-01-03"}, "--date"},
        {{"--seed", "1", "--seed-code", "MT0"}, "--seed"},
        {{"--seed-code", "MT0", "--daily"}, "--daily"},
        {{"--ghost", "--no-ghost"}, "--no-ghost"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        try {
            Parse(c.words);
            ADD_FAILURE() << "accepted";
        } catch (const seamroad_app::OptionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
        }
    }
}

TEST(SeamroadOptions, SecondsAreFinitePositiveAndAtMostADay) {
    // 86400 is 24 * 60 * 60, and the bound itself is allowed; 86400.5 below is just past it. Both
    // accepted values are exact in binary, so EXPECT_EQ can compare doubles here.
    EXPECT_EQ(Parse({"--headless", "--seconds", "86400"}).options.seconds, 86400.0);
    EXPECT_EQ(Parse({"--headless", "--seconds", "0.5"}).options.seconds, 0.5);
    // "inf" and "nan" are texts that strtod reads as numbers, so reading the text is not enough to
    // refuse them. A NaN also answers false to both "too small" and "too large".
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

// A refusal says the bound it applies, not a range out to the largest double.
TEST(SeamroadOptions, NumbersBelowTheirBoundAreRefusedNamingTheBound) {
    // "nan" and "-inf" get the message with the bound, but "x" is no number at all and gets one
    // without it. The wording also follows the bound: "more than 0" where zero is refused, "0 or
    // more" where it is allowed.
    const struct {
        std::vector<std::string> words;
        const char* message;
    } kRefused[] = {
        {{"--headless", "--seconds", "0"}, "--seconds: expected a number more than 0, got \"0\""},
        {{"--headless", "--seconds", "-1"}, "--seconds: expected a number more than 0, got \"-1\""},
        {{"--headless", "--seconds", "nan"},
         "--seconds: expected a number more than 0, got \"nan\""},
        {{"--headless", "--seconds", "-inf"},
         "--seconds: expected a number more than 0, got \"-inf\""},
        {{"--headless", "--seconds", "x"}, "--seconds: expected a number, got \"x\""},
        {{"--headless", "--frame-rate", "0"},
         "--frame-rate: expected a number more than 0, got \"0\""},
        {{"--autopilot", "--steer-off-after", "-0.5"},
         "--steer-off-after: expected a number of 0 or more, got \"-0.5\""},
    };
    for (const auto& c : kRefused) {
        // The option and its value are the last two words of every row, whatever mode option
        // stands before them.
        SCOPED_TRACE(c.words[c.words.size() - 2] + " " + c.words.back());
        try {
            Parse(c.words);
            ADD_FAILURE() << "accepted";
        } catch (const seamroad_app::OptionError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            // The largest double written out in full has 309 digits, so a message that printed it
            // that way would break this limit.
            EXPECT_LT(message.size(), 200u) << message;
        }
    }
    // Zero is a valid time to stop steering, though it is refused as a length or a frame rate.
    EXPECT_EQ(Parse({"--autopilot", "--steer-off-after", "0"}).options.steer_off_after, 0.0);
    EXPECT_EQ(Parse({"--headless", "--frame-rate", "0.5"}).options.frame_rate, 0.5);
}

TEST(SeamroadOptions, FrameStepsAndTheAutopilotsTimeAreBounded) {
    EXPECT_DOUBLE_EQ(Parse({"--headless", "--frame-step", "0.001"}).options.frame_step, 0.001);
    // Each row must be refused with the named option in the message. A step of 0.01 fails for want
    // of --headless. A day at 0.001 s a step would be 86,400,000 frames: each value passes alone,
    // but together they are refused, and --seconds is named. 1e39 fits a double but is beyond the
    // largest float, about 3.4e38.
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

// Both entries (the terminal's and the page's) start through this one reading.
TEST(SeamroadOptions, AStartRunsOrEndsWithItsTextOrItsError) {
    // Only a start that runs carries options. Help and version end with status 0 and write on out
    // alone; errors end with status 2 and write on errors alone. In the last row the word holds a
    // real line break, which the message must show as the four characters \x0a.
    const struct {
        std::vector<std::string> words;
        bool runs;
        int exit_status;
        const char* out;     // text the start writes on out, "" for none
        const char* errors;  // text the start writes on errors, "" for none
    } kCases[] = {
        {{"--seed", "7"}, true, 0, "", ""},
        {{"--help"}, false, 0, "--headless", ""},
        {{"--version"}, false, 0, "seamroad ", ""},
        {{"--no-such-option"}, false, 2, "", "seamroad: error: "},
        {{"--size", "9x9"}, false, 2, "", "seamroad: error: --size: "},
        {{"--seed", "7\n8"}, false, 2, "", "got \"7\\x0a8\""},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "seamroad");
        std::vector<const char*> argv;
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        std::ostringstream out;
        std::ostringstream errors;
        const seamroad_app::StartingOptions start = seamroad_app::ReadStartingOptions(
            static_cast<int>(argv.size()), argv.data(), out, errors);
        SCOPED_TRACE(words.back());
        EXPECT_EQ(start.options.has_value(), c.runs);
        EXPECT_EQ(start.exit_status, c.exit_status);
        // An empty text in the table means the stream must stay empty, and the search after it
        // then passes trivially, as "" is found at 0. Any other text must appear somewhere in the
        // stream.
        EXPECT_EQ(out.str().empty(), *c.out == 0) << out.str();
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        EXPECT_EQ(errors.str().empty(), *c.errors == 0) << errors.str();
        EXPECT_NE(errors.str().find(c.errors), std::string::npos) << errors.str();
        if (!c.runs && c.exit_status == 2) {
            // The message stays one line, followed by the usage.
            const std::string text = errors.str();
            // The first line break must also be the start of the first blank line. A raw line
            // break inside the message would come earlier and make the two positions differ.
            EXPECT_EQ(text.find('\n'), text.find("\n\n")) << text;
            EXPECT_NE(text.find("\n\nSeamroad: keep the car"), std::string::npos) << text;
            EXPECT_NE(text.find("Usage: seamroad"), std::string::npos) << text;
        }
    }
}

}  // namespace
