#pragma once

#include <functional>
#include <string>
#include <vector>

namespace desktop {

/// Opens web addresses for the app on the desktop: only http and https addresses with a host
/// are passed on, to the opener program started directly with an argument list (never through
/// a shell); everything else is logged and refused. Safe from any thread.
class UrlOpener {
public:
    /// Starts a program with these arguments (argv[0] first); returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// `program` is looked up on PATH unless it holds a '/'.
    explicit UrlOpener(std::string program = "xdg-open");

    /// Logs the address, then passes it on when allowed. True when the opener was started.
    bool open(const std::string& url);

    /// Whether the address may leave the app: an http:// or https:// address with a host and
    /// no control characters or blanks.
    static bool isAllowed(const std::string& url);

    /// Replaces how the program is started (tests). An empty function restores fork/exec.
    void setLauncher(Launcher launcher);

    /// fork/exec of argv without waiting for the program to finish (it is not left a zombie).
    /// False and a log line when the program cannot be started.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    std::string _program;
    Launcher _launcher;
};

}  // namespace desktop
