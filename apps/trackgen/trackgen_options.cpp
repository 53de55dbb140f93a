/*
 * Turns the command line into checked TrackgenOptions. CLI11 only sorts argv into one text per
 * option; numbers, ranges and the format are then parsed here, so the messages can name the option
 * and say what was wrong. A numeric option is stored only when it was given, which leaves the
 * defaults and the empty optionals as they are. Bad input ends in an OptionError, while --help
 * returns early with just the help text.
 */
#include "apps/trackgen/trackgen_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/base/log.h"

namespace trackgen {

namespace {

// Error messages echo what was typed; PrintableLine keeps them the one line the
// program prints.
[[noreturn]] void Fail(const std::string& option, const std::string& what) {
    throw OptionError(platform::PrintableLine(option + ": " + what));
}

// Takes the whole text as a decimal integer within min..max, both included. from_chars skips no
// spaces and accepts no plus sign, and it takes a minus sign only for signed types, so "-1" for an
// unsigned option is refused instead of wrapping to a huge number.
template <class Integer>
Integer ParseInteger(const std::string& option, const std::string& text, Integer min, Integer max) {
    Integer value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Tested before the general error so that a number too big for the type gets its own message:
    // for --pieces, 4294967296 stops here, while 100001 fits 32 bits and fails the limits below.
    if (error == std::errc::result_out_of_range) {
        Fail(option, "'" + text + "' is out of range");
    }
    // from_chars succeeds on a leading number, so "12x" yields 12 with `stop` at the x; comparing
    // with `end` refuses it.
    if (error != std::errc() || stop != end || text.empty()) {
        Fail(option, "'" + text + "' is not a whole number");
    }
    if (value < min || value > max) {
        Fail(option,
             "'" + text + "' must lie in " + std::to_string(min) + ".." + std::to_string(max));
    }
    return value;
}

// from_chars ignores the locale, so the decimal sign is a point. It also reads "inf" and "nan" as
// valid numbers, which is why isfinite is needed; a text beyond float's range, such as 1e50, gets
// the same message.
float ParseFloat(const std::string& option, std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value)) {
        Fail(option, "'" + std::string(text) + "' is not a finite number");
    }
    return value;
}

// Splits at the commas and parses each part before counting them, so an empty part, as in "10,,5"
// or after a trailing comma, is reported as a bad number and not as a wrong count. `shape` is the
// wording for the count message.
std::vector<float> ParseFloats(const std::string& option, const std::string& text,
                               std::size_t count, const char* shape) {
    std::vector<float> values;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        // For "10,3,5" the parts begin at 0, 3 and 5. The last search finds no comma, and a length
        // of npos then takes the rest of the text.
        const std::string_view part = std::string_view(text).substr(
            begin, comma == std::string::npos ? comma : comma - begin);
        values.push_back(ParseFloat(option, part));
        if (comma == std::string::npos) {
            break;
        }
        begin = comma + 1;
    }
    if (values.size() != count) {
        Fail(option, "'" + text + "' must be " + shape);
    }
    return values;
}

platform::Vector2 ParseRange(const std::string& option, const std::string& text) {
    const std::vector<float> v = ParseFloats(option, text, 2, "two numbers A,B");
    // With the order settled here, testing the start against 0 and the end against 180 below
    // bounds both numbers. Equal ends pass: "90,90" is a range of one angle.
    if (v[0] > v[1]) {
        Fail(option,
             "the start angle " + text.substr(0, text.find(',')) + " exceeds the end angle");
    }
    // At 0 or 180 degrees an edge runs parallel to the cut plane and the corner
    // is lost.
    if (v[0] <= 0.0f || v[1] >= 180.0f) {
        Fail(option, "'" + text + "' must lie strictly between 0 and 180 degrees");
    }
    return {v[0], v[1]};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CLI::App app(
        "Makes a road of track pieces exactly as the game's endless spawner does (the same "
        "seed for every piece, the sample position advancing by one step per piece) on a "
        "headless scene with the game's track piece template, and writes it.",
        "seamroad-trackgen");
    // Strings, so that CLI11 accepts whatever was typed and the checks below judge it. `format`
    // and `out` start with their defaults because they are read below whether given or not.
    std::string seed, pieces, step, size, curvature, inclination, tilt, frequency, lacunarity,
        octaves, persistance, quality, format = "json", out = "-";
    bool verbose = false;
    // The defaults and limits in these help texts are written by hand; keep them in step with
    // TrackgenOptions and with the checks further down.
    app.add_option("--seed", seed, "the seed of every piece (default 666)")->type_name("N");
    app.add_option("--pieces", pieces, "how many pieces to make (default 60)")->type_name("N");
    app.add_option("--point-shift-step", step,
                   "advance of the noise sample position per piece (default 1)")
        ->type_name("F");
    app.add_option("--size", size, "block width, height and length (template: 10,3,5)")
        ->type_name("W,H,L");
    app.add_option("--curvature-range", curvature, "curvature angles in degrees, 90 is straight")
        ->type_name("A,B");
    app.add_option("--inclination-range", inclination, "inclination angles in degrees")
        ->type_name("A,B");
    app.add_option("--tilt-range", tilt, "tilt angles in degrees")->type_name("A,B");
    app.add_option("--frequency", frequency, "noise frequency of all three distortions")
        ->type_name("F");
    app.add_option("--lacunarity", lacunarity, "noise lacunarity of all three distortions")
        ->type_name("F");
    app.add_option("--octaves", octaves, "noise octaves of all three distortions (1..30)")
        ->type_name("N");
    app.add_option("--persistance", persistance, "noise persistence of all three distortions")
        ->type_name("F");
    app.add_option("--quality", quality, "noise quality: 0 fast, 1 standard, 2 best")
        ->type_name("N");
    app.add_option("--format", format, "json (default), obj or gltf")->type_name("FORMAT");
    app.add_option("--out", out, "the file to write; - is standard output (default)")
        ->type_name("FILE");
    app.add_flag("--verbose", verbose, "also show the log's information lines on the terminal");

    ParsedCommandLine parsed;
    try {
        // CLI11 reports --help by throwing CallForHelp, which derives from ParseError, so its
        // handler must come first or a request for help would end as an OptionError.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        parsed.help = app.help();
        // Leaves before the values are checked, so --help is answered even next to a malformed
        // number.
        return parsed;
    } catch (const CLI::ParseError& error) {
        throw OptionError(platform::PrintableLine(error.what()));
    }

    TrackgenOptions& o = parsed.options;
    if (app.count("--seed") > 0) {
        // The limits span the whole type, so only overflow can refuse a number here:
        // 18446744073709551615 passes, one more does not.
        o.seed = ParseInteger<std::uint64_t>("--seed", seed, 0,
                                             std::numeric_limits<std::uint64_t>::max());
    }
    if (app.count("--pieces") > 0) {
        // 0 is allowed and makes a road without pieces.
        o.pieces = ParseInteger<std::uint32_t>("--pieces", pieces, 0, 100000);
    }
    if (app.count("--point-shift-step") > 0) {
        // Any finite step passes: 0 samples each piece at the same position, and a negative step
        // walks backwards.
        o.point_shift_step = ParseFloat("--point-shift-step", step);
    }
    if (app.count("--size") > 0) {
        const std::vector<float> v = ParseFloats("--size", size, 3, "three numbers W,H,L");
        // ParseFloat has already refused NaN, which would slip through these comparisons.
        if (v[0] <= 0.0f || v[1] <= 0.0f || v[2] <= 0.0f) {
            Fail("--size", "'" + size + "': width, height and length must be greater than 0");
        }
        o.size = platform::Vector3(v[0], v[1], v[2]);
    }
    if (app.count("--curvature-range") > 0) {
        o.curvature_range = ParseRange("--curvature-range", curvature);
    }
    if (app.count("--inclination-range") > 0) {
        o.inclination_range = ParseRange("--inclination-range", inclination);
    }
    if (app.count("--tilt-range") > 0) {
        o.tilt_range = ParseRange("--tilt-range", tilt);
    }
    if (app.count("--frequency") > 0) {
        o.frequency = ParseFloat("--frequency", frequency);
    }
    if (app.count("--lacunarity") > 0) {
        o.lacunarity = ParseFloat("--lacunarity", lacunarity);
    }
    if (app.count("--octaves") > 0) {
        o.octaves = ParseInteger<std::int32_t>("--octaves", octaves, 1, 30);
    }
    if (app.count("--persistance") > 0) {
        o.persistance = ParseFloat("--persistance", persistance);
    }
    if (app.count("--quality") > 0) {
        o.quality = ParseInteger<std::uint32_t>("--quality", quality, 0, 2);
    }
    // The match is exact, so "JSON" is refused. The default text takes this path too.
    if (format == "json") {
        o.format = OutputFormat::JSON;
    } else if (format == "obj") {
        o.format = OutputFormat::OBJ;
    } else if (format == "gltf") {
        o.format = OutputFormat::GLTF;
    } else {
        Fail("--format", "'" + format + "' is not one of json, obj, gltf");
    }
    // The default is "-", so an empty name can only come from --out itself.
    if (out.empty()) {
        Fail("--out", "the file name is empty");
    }
    o.out = out;
    o.verbose = verbose;
    return parsed;
}

}  // namespace trackgen
