// The game program's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/road_choice.h"
#include "platform/app/input_script.h"

namespace seamroad_app {

/// The longest headless run --seconds accepts (24 hours).
inline constexpr double MAX_SECONDS = 24.0 * 60.0 * 60.0;

struct SeamroadOptions {
    bool headless = false;
    /// Frames to run headless, in seconds of unscaled frame time (60 frames a second).
    double seconds = 60.0;
    /// The road of the first run (--seed, --seed-code, --daily); the menu may choose another.
    game::Road road;
    /// Later runs on a road show its kept best run as a ghost (--no-ghost: not).
    bool ghost = true;
    bool autopilot = false;
    /// Seconds of driving after which the autopilot leaves the road; < 0 never.
    double steer_off_after = -1.0;
    bool stay_in_menu = false;
    std::filesystem::path report;
    std::filesystem::path screenshot;
    /// Headless: write the run's mixed sound here (WAV, 16-bit PCM, 48000 Hz stereo).
    std::filesystem::path audio_out;
    int width = 1280;
    int height = 720;
    bool no_render = false;
    /// Headless: print "score N" on stdout (flushed) each time the shown score changes.
    bool print_score = false;
    /// Headless: frames run per second of wall time (60 is real time); 0 runs them
    /// without waiting.
    double frame_rate = 0.0;
    /// Headless: unscaled seconds each frame advances (1/60 plays 60 frames a second).
    double frame_step = 1.0 / 60.0;
    /// --input: the events to play, read and checked when the command line is parsed.
    std::vector<platform::gfx::InputScriptEvent> input_events;
    /// --record-input: where to write what the player did, at the end of the run.
    std::filesystem::path record_input;
    /// Information lines of the log go to the terminal too, not only to the log file.
    bool verbose = false;
    /// Windowed: at most this many frames a second; 0 means as many as the display
    /// shows (the stored "max_fps" may lower it further).
    int max_fps = 0;
};

/// A command line that cannot be run; the message names the option.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ParsedCommandLine {
    SeamroadOptions options;
    /// Text for stdout when --help or --version was asked (the program then ends).
    std::optional<std::string> text;
    /// The usage, for error messages.
    std::string usage;
};

/// Parses argv. Throws OptionError (with the usage in `usage` of the error text) for
/// an unknown option, a bad value or options that do not go together.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// The usage text.
std::string Usage();

/// What a program's start makes of its command line: the options to run with,
/// or none when the program ends at once with `exit_status`.
struct StartingOptions {
    std::optional<SeamroadOptions> options;
    /// 0 after --help or --version, 2 after a command line that cannot be run.
    int exit_status = 0;
};

/// Reads argv as the game's start does: the text of --help or --version goes to
/// `out`; a command line that cannot be run goes to `errors` as one printable
/// line "seamroad: error: <message>", a blank line and the usage. With options
/// to run, the terminal shows the log's information lines when --verbose asks.
StartingOptions ReadStartingOptions(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& errors);

}  // namespace seamroad_app
