// seamroad: the game. Opens its window and starts in the menu; with --headless it
// runs the same game offscreen and writes a report (see --help).
// Exit status: 0 done, 2 a bad option, 3 no display for a window, 1 any other failure.
#include <exception>
#include <fstream>
#include <iostream>

#include "apps/seamroad/game_run.h"
#include "apps/seamroad/seamroad_options.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    seamroad_app::ParsedCommandLine command_line;
    try {
        command_line = seamroad_app::ParseCommandLine(argc, argv);
    } catch (const seamroad_app::OptionError& error) {
        std::cerr << "seamroad: error: " << platform::PrintableLine(error.what()) << "\n\n"
                  << seamroad_app::Usage();
        return 2;
    }
    if (command_line.text) {
        std::cout << *command_line.text;
        return 0;
    }
    const seamroad_app::SeamroadOptions& options = command_line.options;
    try {
        if (!options.headless)
            return seamroad_app::RunWindowed(options);
        const nlohmann::json report = seamroad_app::RunHeadless(options);
        const std::string text = report.dump(2) + "\n";
        if (options.report.empty()) {
            std::cout << text;
        } else {
            std::ofstream out(options.report, std::ios::binary | std::ios::trunc);
            out << text;
            out.close();
            if (!out) {
                std::cerr << "seamroad: cannot write the report to "
                          << platform::PrintableLine(options.report.string()) << "\n";
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "seamroad: " << platform::PrintableLine(error.what()) << "\n";
        return 1;
    }
}
