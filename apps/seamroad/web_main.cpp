// seamroad in the browser: the page (apps/seamroad/web/index.html) turns its
// address into the command line (?autopilot&seconds=20 is --headless
// --autopilot --seconds 20). Three ways to run:
//   play       the game from the menu, one frame per animation frame;
//   --headless the headless run in the page's canvas, frame by frame, ending in
//              one line "SEAMROAD_REPORT {...}" (the report seamroad --headless
//              writes);
//   --digest   one line "SEAMROAD_DIGEST {...}": the road digest of the first 60
//              pieces for --seed, as seamroad-trackgen computes it.
// A failure prints "seamroad: <message>" on standard error, which the page shows.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/seamroad/game_run.h"
#include "apps/seamroad/seamroad_options.h"
#include "apps/trackgen/road_sampler.h"
#include "platform/base/application.h"
#include "platform/base/dynamic_library.h"

/// For the page (?without=NAME): leaves the plug-in `name` out, so that its
/// first use shows the loader's error.
extern "C" EMSCRIPTEN_KEEPALIVE void seamroad_leave_out_plugin(const char* name) {
    platform::UnregisterLinkedLibrary(name);
}

namespace {

void Fail(const std::string& message) {
    std::cerr << "seamroad: " << message << std::endl;
}

// The headless run lives as long as the page; each animation frame runs one of
// its frames and the last one prints the report.
void StepHeadless(void* data) {
    auto* run = static_cast<seamroad_app::HeadlessRun*>(data);
    try {
        if (run->Step())
            return;
        emscripten_cancel_main_loop();
        std::cout << "SEAMROAD_REPORT " << run->Finish().dump() << std::endl;
        const std::optional<double> play_to_driving = run->PlayToDrivingSeconds();
        std::cout << "SEAMROAD_TIMING "
                  << nlohmann::json{{"play_to_driving_s", play_to_driving
                                                              ? nlohmann::json(*play_to_driving)
                                                              : nlohmann::json()}}
                         .dump()
                  << std::endl;
    } catch (const std::exception& error) {
        emscripten_cancel_main_loop();
        Fail(error.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    const auto digest = std::find_if(arguments.begin(), arguments.end(), [](const char* a) {
        return std::string_view(a) == "--digest";
    });
    const bool print_digest = digest != arguments.end();
    if (print_digest)
        arguments.erase(digest);

    const seamroad_app::StartingOptions start = seamroad_app::ReadStartingOptions(
        static_cast<int>(arguments.size()), arguments.data(), std::cout, std::cerr);
    if (!start.options)
        return start.exit_status;
    const seamroad_app::SeamroadOptions& options = *start.options;
    try {
        if (print_digest) {
            trackgen::TrackgenOptions road;
            road.seed = options.road.seed;
            const auto started = std::chrono::steady_clock::now();
            const trackgen::SampledRoad sampled = trackgen::SampleRoad(road);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            const nlohmann::json line = {{"seed", sampled.seed},
                                         {"pieces", sampled.pieces.size()},
                                         {"digest", sampled.hash},
                                         {"seconds", took.count()}};
            std::cout << "SEAMROAD_DIGEST " << line.dump() << std::endl;
            return 0;
        }
        if (options.headless) {
            // Released to the page's frame loop, which outlives main.
            auto* run = new seamroad_app::HeadlessRun(options, true);
            emscripten_set_main_loop_arg(&StepHeadless, run, 0, true);
            return 0;
        }
        return seamroad_app::RunWindowed(options);
    } catch (const std::exception& error) {
        Fail(error.what());
        return 1;
    }
}
