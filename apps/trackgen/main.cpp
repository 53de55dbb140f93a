// seamroad-trackgen: makes a road of track pieces as the game's endless spawner
// does, on a headless scene, and writes it as JSON, OBJ or glTF (see --help).
// Exit status: 0 done, 2 a bad option, 1 any other failure.
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "apps/trackgen/road_sampler.h"
#include "apps/trackgen/road_writers.h"
#include "apps/trackgen/trackgen_options.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"

int main(int argc, char** argv) {
    trackgen::ParsedCommandLine command_line;
    try {
        command_line = trackgen::ParseCommandLine(argc, argv);
    } catch (const trackgen::OptionError& error) {
        std::cerr << "seamroad-trackgen: error: " << platform::PrintableLine(error.what()) << "\n";
        return 2;
    }
    if (command_line.help) {
        std::cout << *command_line.help;
        return 0;
    }
    const trackgen::TrackgenOptions& options = command_line.options;
    platform::ShowInfoOnTerminal(options.verbose);
    if (const auto folder = platform::DefaultLogFolder())
        platform::OpenLogFile(*folder, "seamroad-trackgen.log");
    try {
        const trackgen::SampledRoad road = trackgen::SampleRoad(options);
        // Written to memory first, so a failure leaves no half-written file.
        std::ostringstream text;
        switch (options.format) {
            case trackgen::OutputFormat::JSON:
                trackgen::WriteJson(road, text);
                break;
            case trackgen::OutputFormat::OBJ:
                trackgen::WriteObj(road, text);
                break;
            case trackgen::OutputFormat::GLTF:
                trackgen::WriteGltf(road, text);
                break;
        }
        if (options.out == "-") {
            std::cout << text.str();
            std::cout.flush();
            return std::cout ? 0 : 1;
        }
        try {
            platform::WriteFileAtomically(options.out, text.str());
        } catch (const std::runtime_error& error) {
            std::cerr << "seamroad-trackgen: error: --out: " << error.what() << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "seamroad-trackgen: error: " << platform::PrintableLine(error.what()) << "\n";
        return 1;
    }
}
