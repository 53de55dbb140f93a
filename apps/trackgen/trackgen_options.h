// The command line of seamroad-trackgen: what road to make and how to write it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackgen {

enum class OutputFormat { JSON, OBJ, GLTF };

/// The options; absent optionals keep the track piece template's values.
struct TrackgenOptions {
    std::uint64_t seed = 666;
    std::uint32_t pieces = 60;
    float point_shift_step = 1.0f;
    std::optional<platform::Vector3> size;
    std::optional<platform::Vector2> curvature_range;
    std::optional<platform::Vector2> inclination_range;
    std::optional<platform::Vector2> tilt_range;
    std::optional<float> frequency;
    std::optional<float> lacunarity;
    std::optional<std::int32_t> octaves;
    std::optional<float> persistance;
    std::optional<std::uint32_t> quality;
    OutputFormat format = OutputFormat::JSON;
    /// "-" is standard output.
    std::string out = "-";
    /// Information lines of the log go to the terminal too, not only to the log file.
    bool verbose = false;
};

/// A bad option: the message names the option and what was wrong with its value.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The outcome of reading the command line.
struct ParsedCommandLine {
    TrackgenOptions options;
    /// Set when --help was asked for: the text to print, and nothing else to do.
    std::optional<std::string> help;
};

/// Reads argv. Fails with OptionError for an unknown option, a missing or
/// malformed value, a size that is not above 0, an angle range whose start
/// exceeds its end or that leaves (0, 180) degrees, a value out of its range.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace trackgen
