#include "TestDisplay.h"

#include <SDL.h>
#include <dlfcn.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace testsupport {

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A private X server for this process, stopped at exit.
class Xvfb {
public:
    ~Xvfb() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }

    // Starts the server and waits until it reports its display number.
    std::string start(std::string* why) {
        int fds[2];
        if (::pipe(fds) != 0) {
            *why = std::string("pipe failed: ") + std::strerror(errno);
            return "";
        }
        const pid_t parent = ::getpid();
        const std::string fd = std::to_string(fds[1]);  // no allocation after the fork
        pid_t pid = ::fork();
        if (pid < 0) {
            *why = std::string("fork failed: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            return "";
        }
        if (pid == 0) {
            // The server goes when the test process does, however it ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(1);
            ::close(fds[0]);
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, STDIN_FILENO);
                ::dup2(devnull, STDOUT_FILENO);
                ::dup2(devnull, STDERR_FILENO);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        _pid = pid;

        // Xvfb writes the number once it accepts clients; give a loaded machine some time.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (number.find('\n') == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fds[0], POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char buf[32];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        std::size_t nl = number.find('\n');
        if (nl == std::string::npos || nl == 0) {
            *why = "Xvfb did not start (no display number reported)";
            return "";
        }
        return ":" + number.substr(0, nl);
    }

private:
    pid_t _pid = -1;
};

// SDL keeps a D-Bus connection (screen saver, input methods) until SDL_Quit and leaves
// libdbus's own globals alone, which is right for a library; a test process frees both at exit
// so the leak checker sees a clean end.
void shutDownSdl() {
    SDL_Quit();
    if (void* dbus = ::dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NOLOAD)) {
        if (auto* shutdown = reinterpret_cast<void (*)()>(::dlsym(dbus, "dbus_shutdown"))) shutdown();
        ::dlclose(dbus);
    }
}

}  // namespace

std::string ensureTestDisplay(std::string* why) {
    static std::mutex mutex;
    static std::string display;
    static std::string failure;
    static bool tried = false;
    std::lock_guard<std::mutex> lock(mutex);
    if (!tried) {
        tried = true;
        const char* chosen = std::getenv("KIDS_TEST_DISPLAY");
        const char* current = std::getenv("DISPLAY");
        if (chosen && *chosen) {
            display = chosen;
        } else if (onPath("Xvfb")) {
            static Xvfb server;
            display = server.start(&failure);
        } else if (current && *current) {
            display = current;
        } else {
            failure = "no X display: DISPLAY is unset and Xvfb is not installed (apt-get install xvfb)";
        }
        if (!display.empty()) {
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            // With no session bus, libdbus would try to launch one on the X display (and leak
            // the attempt); a bus address that goes nowhere makes SDL simply do without.
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kids-test-bus", 0);
            std::atexit(shutDownSdl);
        }
    }
    if (why) *why = failure;
    return display;
}

bool displayRequired() {
    const char* v = std::getenv("KIDS_REQUIRE_DISPLAY");
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace testsupport
