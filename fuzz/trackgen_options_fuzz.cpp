// Fuzzes seamroad-trackgen's option values: the input is split at NUL bytes into
// command-line words. Every command line is either refused with an OptionError
// (one line of text) or gives options the road generator can take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/trackgen/trackgen_options.h"

namespace {

bool Finite(const platform::Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// An accepted angle range lies inside (0, 180) degrees and runs upwards.
void CheckRange(const std::optional<platform::Vector2>& range) {
    if (range &&
        (!Finite(*range) || range->x > range->y || range->x <= 0.0f || range->y >= 180.0f)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"seamroad-trackgen"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 40; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    std::vector<const char*> argv;
    for (const auto& w : words) {
        argv.push_back(w.c_str());
    }

    try {
        const trackgen::ParsedCommandLine parsed =
            trackgen::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        if (parsed.help) {
            return 0;
        }
        const trackgen::TrackgenOptions& options = parsed.options;
        if (options.size && !(options.size->x > 0.0f && options.size->y > 0.0f &&
                              options.size->z > 0.0f && std::isfinite(options.size->x) &&
                              std::isfinite(options.size->y) && std::isfinite(options.size->z))) {
            std::abort();
        }
        CheckRange(options.curvature_range);
        CheckRange(options.inclination_range);
        CheckRange(options.tilt_range);
        if (!std::isfinite(options.point_shift_step) || options.pieces > 100000 ||
            (options.octaves && (*options.octaves < 1 || *options.octaves > 30)) ||
            (options.frequency && !std::isfinite(*options.frequency)) ||
            (options.lacunarity && !std::isfinite(*options.lacunarity)) ||
            (options.persistance && !std::isfinite(*options.persistance)) || options.out.empty()) {
            std::abort();
        }
    } catch (const trackgen::OptionError& error) {
        const std::string message = error.what();
        if (message.empty() || message.find('\n') != std::string::npos) {
            std::abort();  // the program prints the message as its one error line
        }
    }
    return 0;
}
