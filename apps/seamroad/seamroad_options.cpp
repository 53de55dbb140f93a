/*
 * Turns the command line into a SeamroadOptions in two stages. CLI11 first writes the arguments
 * into a Parser, checking single values and which options need or exclude each other.
 * ParseCommandLine then converts what CLI11 kept as text, checks the ranges and combinations, and
 * reports a refusal as an OptionError. ReadStartingOptions wraps that for main: it prints the
 * help, version or error text and answers either options to run with or an exit status.
 */
#include "apps/seamroad/seamroad_options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/base/log.h"

namespace seamroad_app {

namespace {

constexpr const char* kVersion = "seamroad 0.1.0";

// A number more than 0 (or, `zero_allowed`, at least 0). CLI11's PositiveNumber and
// NonNegativeNumber refuse a value by naming their range, whose far end is the
// largest double written out in 309 digits; this names the bound alone. The help
// shows the same marks as theirs.
CLI::Validator NumberAboveZero(bool zero_allowed) {
    // CLI11 takes an empty string from a validator as acceptance and any other string as the error
    // to show.
    return CLI::Validator(
        [zero_allowed](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value))
                return "expected a number, got \"" + text + "\"";
            // NaN fails both comparisons and is refused here, but infinity passes, so
            // ParseCommandLine tests these options again with isfinite or an upper bound.
            if (zero_allowed ? value >= 0 : value > 0)
                return {};
            return std::string("expected a number ") +
                   (zero_allowed ? "of 0 or more" : "more than 0") + ", got \"" + text + "\"";
        },
        zero_allowed ? "NONNEGATIVE" : "POSITIVE");
}

// CLI11 holds references to these fields and writes through them during the parse, so a Parser
// must stay where it was built until parsing is done. The initial values serve as the defaults.
// The string fields are those that ParseCommandLine still has to convert, check or copy into the
// options.
struct Parser {
    CLI::App app{"Seamroad: keep the car on an endless road that builds itself.", "seamroad"};
    SeamroadOptions options;
    std::string size = "1280x720";
    std::string report;
    std::string screenshot;
    std::string audio_out;
    std::string input;
    std::string record_input;
    std::string seed;
    std::string seed_code;
    std::string date;
    bool daily = false;
    bool no_ghost = false;
    bool ghost = false;

    Parser() {
        app.set_version_flag("--version", kVersion);
        app.add_flag("--headless", options.headless,
                     "Run offscreen with a fixed step (--frame-step) and no waiting; presses Play "
                     "half a second after the menu appears and writes a report");
        app.add_option("--seconds", options.seconds,
                       "Headless: how long to run, in seconds of unscaled frame time")
            ->check(NumberAboveZero(false));
        // The seed is taken as text so that ParseSeed alone decides what counts as a number.
        CLI::Option* seed_option =
            app.add_option("--seed", seed,
                           "The road's seed, 0 to 18446744073709551615 (default 666)")
                ->type_name("N");
        CLI::Option* code_option =
            app.add_option("--seed-code", seed_code,
                           "The road of a seed code as the crash screen shows it (e.g. MT0)")
                ->type_name("CODE");
        CLI::Option* daily_option =
            app.add_flag("--daily", daily, "Today's road (the same for everyone on a UTC day)");
        app.add_option("--date", date, "With --daily: the day's road instead of today's")
            ->type_name("YYYY-MM-DD")
            ->needs(daily_option);
        // An exclusion in CLI11 works both ways, so these three pairs allow at most one of --seed,
        // --seed-code and --daily. ParseCommandLine relies on this: its three blocks all set
        // options.road, and a later one would overwrite an earlier one.
        seed_option->excludes(code_option)->excludes(daily_option);
        code_option->excludes(daily_option);
        CLI::Option* ghost_option =
            app.add_flag("--ghost", ghost, "Show the road's best run as a ghost (the default)");
        app.add_flag("--no-ghost", no_ghost, "Do not show the ghost")->excludes(ghost_option);
        CLI::Option* autopilot =
            app.add_flag("--autopilot", options.autopilot, "The car follows the road by itself");
        app.add_option("--steer-off-after", options.steer_off_after,
                       "With --autopilot: leave the road after this many seconds of driving")
            ->check(NumberAboveZero(true))
            ->needs(autopilot);
        app.add_flag("--stay-in-menu", options.stay_in_menu, "Headless: never press Play");
        app.add_option("--report", report, "Headless: write the JSON report to this file");
        app.add_option("--screenshot", screenshot, "Headless: write the last frame here (PNG)");
        app.add_option("--audio-out", audio_out,
                       "Headless: write the run's sound to this WAV file (16-bit PCM)");
        // The default shown in the help is captured at this moment, from the field's initial
        // value.
        app.add_option("--size", size, "Window or frame size WxH")->capture_default_str();
        app.add_flag("--no-render", options.no_render,
                     "Headless: no window, renderer or GL context at all");
        app.add_flag("--print-score", options.print_score,
                     "Headless: print \"score N\" on stdout each time the shown score changes");
        app.add_option("--frame-rate", options.frame_rate,
                       "Headless: frames to run per second of wall time (60 is real time; "
                       "default: no waiting)")
            ->check(NumberAboveZero(false));
        // No validator here: ParseCommandLine checks both ends of the range, which also refuses
        // zero, negative numbers and NaN.
        app.add_option("--frame-step", options.frame_step,
                       "Headless: unscaled seconds each frame advances (default 1/60; 1/500 "
                       "plays as a machine at 500 frames a second)");
        app.add_option("--input", input,
                       "Play the timed keys, clicks and touches of this JSON file (window or "
                       "headless)");
        app.add_option("--record-input", record_input,
                       "Write the keys, clicks and touches of the run to this JSON file, in "
                       "the form --input reads");
        app.add_flag("--verbose", options.verbose,
                     "Also show the log's information lines on the terminal");
        app.add_option("--max-fps", options.max_fps,
                       "At most this many frames a second in the window (default 0: as many "
                       "as the display shows)")
            ->check(CLI::Range(0, 1000));
    }
};

// Enough for 400 s at 1,000 frames a second many times over; the report keeps a
// sample per frame.
constexpr double kMaxHeadlessFrames = 1e7;

/// A decimal seed in 0..2^64-1 into `seed` (out): digits only, no sign, no spaces.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so \"12x\" leaves 12 in `seed` and
    // is refused only because `stop` is not the end. 18446744073709551616 is one too many and
    // comes back as an out-of-range error. Use `seed` only when the answer is true.
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) &&
           error == std::errc() && stop == end;
}

/// "WxH" with two to five digits on each side into `width` and `height` (out).
bool ParseSize(const std::string& text, int& width, int& height) {
    // The first x splits the text: \"1280x720\" gives \"1280\" and \"720\". A second x would land
    // in the height and fail the digit test.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    const std::string w = text.substr(0, cross);
    const std::string h = text.substr(cross + 1);
    for (const std::string* side : {&w, &h}) {
        // Five digits at most keep std::stoi below from overflowing, since the largest side is
        // 99999.
        if (side->size() < 2 || side->size() > 5)
            return false;
        for (char c : *side) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        }
    }
    // Both sides are written only after both have passed, so a refused text leaves the caller's
    // numbers as they were.
    width = std::stoi(w);
    height = std::stoi(h);
    return true;
}

}  // namespace

std::string Usage() {
    return Parser().app.help();
}

// Answers either `text` to print, for --help and --version, or checked options; `usage` is filled
// in both cases. Anything refused leaves as an OptionError whose message names the option.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    Parser parser;
    ParsedCommandLine result;
    result.usage = parser.app.help();
    // The help and version requests are themselves kinds of ParseError in CLI11, so their handlers
    // must come before the general one, or asking for help would be reported as a bad option.
    try {
        parser.app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.text = parser.app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.text = std::string(kVersion) + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        throw OptionError(error.what());
    }
    SeamroadOptions& options = parser.options;
    if (!ParseSize(parser.size, options.width, options.height))
        throw OptionError("--size: expected WxH such as 1280x720, got \"" + parser.size + "\"");
    if (options.width < 16 || options.height < 16 || options.width > 16384 ||
        options.height > 16384)
        throw OptionError("--size: each side must lie between 16 and 16384 pixels");
    if (!std::isfinite(options.seconds))
        throw OptionError("--seconds: must be a finite number of seconds");
    // Each frame keeps a timing sample for the report; a day of frames is plenty.
    if (options.seconds > MAX_SECONDS)
        throw OptionError("--seconds: at most 86400 (24 hours)");
    // The count tells a given option from an absent one; without any of the three road options,
    // options.road keeps its default.
    if (parser.app.count("--seed") > 0) {
        std::uint64_t seed = 0;
        if (!ParseSeed(parser.seed, seed))
            throw OptionError(
                "--seed: expected a whole number from 0 to 18446744073709551615, got \"" +
                parser.seed + "\"");
        options.road = game::RoadOfSeed(seed);
    }
    if (parser.app.count("--seed-code") > 0) {
        try {
            options.road = game::RoadOfSeed(game::DecodeSeedCode(parser.seed_code));
        } catch (const game::SeedCodeError& error) {
            throw OptionError("--seed-code \"" + parser.seed_code + "\": " + error.what());
        }
    }
    if (parser.daily) {
        try {
            options.road = game::DailyRoad(parser.app.count("--date") > 0
                                               ? game::ParseCalendarDate(parser.date)
                                               : game::TodayUtc());
        } catch (const game::CalendarDateError& error) {
            throw OptionError(std::string("--date: ") + error.what());
        }
    }
    // Showing the ghost is the default, so --no-ghost alone decides; --ghost only spells the
    // default out.
    options.ghost = !parser.no_ghost;
    // The autopilot counts in single precision; a day is far past any run.
    if (!std::isfinite(options.steer_off_after) || options.steer_off_after > MAX_SECONDS)
        throw OptionError("--steer-off-after: at most 86400 seconds");
    if (!std::isfinite(options.frame_rate))
        throw OptionError("--frame-rate: must be a finite number of frames per second");
    if (!std::isfinite(options.frame_step) || options.frame_step < 1e-4 ||
        options.frame_step > 0.25)
        throw OptionError("--frame-step: must lie between 0.0001 and 0.25 seconds");
    // This divides by the step, so it must follow the range check above. A full 86400 seconds at
    // 1/60 is 5,184,000 frames and passes; at 1/500 it would be 43,200,000 and is refused.
    if (options.headless && options.seconds / options.frame_step > kMaxHeadlessFrames)
        throw OptionError("--seconds: at most 10000000 frames of --frame-step can be run");
    if (!parser.input.empty()) {
        try {
            // The script is read during parsing, so a file that cannot be used ends as a bad
            // option before any window or engine exists.
            options.input_events = platform::gfx::LoadInputScript(parser.input);
        } catch (const platform::gfx::InputScriptError& error) {
            throw OptionError(std::string("--input: ") + error.what());
        }
    }
    options.record_input = parser.record_input;
    options.report = parser.report;
    options.screenshot = parser.screenshot;
    options.audio_out = parser.audio_out;
    if (!options.audio_out.empty()) {
        std::error_code error;
        // With the error code this overload does not throw, and a path that does not exist yet
        // answers false, so a new file is accepted.
        if (std::filesystem::is_directory(options.audio_out, error))
            throw OptionError("--audio-out: \"" + parser.audio_out +
                              "\" is a folder; give the path of a WAV file");
    }
    // The first given option in this order is the one named. --frame-step is recognised by its
    // value, so giving exactly the default passes unnoticed. --no-render has to be refused here
    // because RunWindowed uses the presentation without testing for it.
    if (!options.headless) {
        for (const auto& [given, name] :
             {std::pair{!parser.report.empty(), "--report"},
              std::pair{!parser.screenshot.empty(), "--screenshot"},
              std::pair{!parser.audio_out.empty(), "--audio-out"},
              std::pair{options.no_render, "--no-render"},
              std::pair{options.stay_in_menu, "--stay-in-menu"},
              std::pair{options.print_score, "--print-score"},
              std::pair{options.frame_rate > 0.0, "--frame-rate"},
              std::pair{options.frame_step != 1.0 / 60.0, "--frame-step"}}) {
            if (given)
                throw OptionError(std::string(name) + " needs --headless");
        }
    }
    if (options.headless && options.max_fps > 0)
        throw OptionError("--max-fps paces the window; a headless run is paced by --frame-rate");
    if (options.no_render && !parser.screenshot.empty())
        throw OptionError("--screenshot cannot be taken with --no-render");
    // GameServices creates the recorder together with the presentation, so without rendering there
    // would be nothing to write.
    if (options.no_render && !parser.record_input.empty())
        throw OptionError("--record-input needs a window or offscreen rendering, not --no-render");
    result.options = options;
    return result;
}

// Leaves `options` empty whenever the program should end at once, and main then returns
// `exit_status`. A bad option sets that to 2 and sends the message and usage to `errors`; help and
// version text goes to `out` and leaves the status at its default.
StartingOptions ReadStartingOptions(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& errors) {
    StartingOptions start;
    ParsedCommandLine command_line;
    try {
        command_line = ParseCommandLine(argc, argv);
    } catch (const OptionError& error) {
        errors << "seamroad: error: " << platform::PrintableLine(error.what()) << "\n\n"
               << Usage() << std::flush;
        start.exit_status = 2;
        return start;
    }
    if (command_line.text) {
        out << *command_line.text << std::flush;
        return start;
    }
    platform::ShowInfoOnTerminal(command_line.options.verbose);
    start.options = std::move(command_line.options);
    return start;
}

}  // namespace seamroad_app
