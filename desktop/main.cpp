// kids-desktop: the app on Linux, in a window or headless with a script. See --help.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "DesktopSettings.h"

int main(int argc, char** argv) {
    // With SIGPIPE ignored, writing to a pipe or socket whose reader has gone fails with EPIPE
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::DesktopSettings settings;
    std::string error;
    // Only Run goes on to the app; Help prints to stdout and returns kExitOk, while a bad setting
    // goes to stderr with kExitUsage.
    switch (desktop::parseCommandLine(args, settings, error)) {
        case desktop::CommandLine::Help:
            std::fputs(desktop::usageText().c_str(), stdout);
            return desktop::kExitOk;
        case desktop::CommandLine::Error:
            std::fputs(desktop::badSettingLine(error).c_str(), stderr);
            return desktop::kExitUsage;
        case desktop::CommandLine::Run:
            break;
    }
    return desktop::runApp(std::move(settings));
}
