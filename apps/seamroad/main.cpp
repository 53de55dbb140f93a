// seamroad: the game. Opens its window and starts in the menu; with --headless it
// runs the same game offscreen and writes a report (see --help).
// Exit status: 0 done, 2 a bad option, 3 no display for a window, 1 any other failure;
// after SIGINT, SIGTERM or SIGHUP it stores what it must and ends by that signal.
#include <exception>
#include <iostream>
#include <stdexcept>

#include "apps/seamroad/game_run.h"
#include "apps/seamroad/seamroad_options.h"
#include "platform/base/application.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"

int main(int argc, char** argv) {
    platform::Application::QuitOnTerminationSignals();
    const seamroad_app::StartingOptions start =
        seamroad_app::ReadStartingOptions(argc, argv, std::cout, std::cerr);
    if (!start.options)
        return start.exit_status;
    const seamroad_app::SeamroadOptions& options = *start.options;
    if (const auto folder = platform::DefaultLogFolder())
        platform::OpenLogFile(*folder, "seamroad.log");
    try {
        if (!options.headless) {
            const int status = seamroad_app::RunWindowed(options);
            platform::Application::EndByQuitSignal();
            return status;
        }
        const nlohmann::json report = seamroad_app::RunHeadless(options);
        const std::string text = report.dump(2) + "\n";
        if (options.report.empty()) {
            std::cout << text;
        } else {
            try {
                platform::WriteFileAtomically(options.report, text);
            } catch (const std::runtime_error& error) {
                std::cerr << "seamroad: --report: " << error.what() << "\n";
                return 1;
            }
        }
        platform::Application::EndByQuitSignal();
        if (!options.screenshot.empty() &&
            !report.value("screenshot", nlohmann::json()).is_string()) {
            std::cerr << "seamroad: --screenshot: the last frame was not written to "
                      << platform::PrintableLine(options.screenshot.string()) << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "seamroad: " << platform::PrintableLine(error.what()) << "\n";
        return 1;
    }
}
