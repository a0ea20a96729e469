// kids-devserver: the dev back end as a program. Prints the addresses it listens on and the CA
// file, then serves until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devserver/DevServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: kids-devserver [--port N] [--files-port N] [--data-dir DIR] [--cert-dir DIR]\n"
                 "                      [--files-dir DIR] [--rotate-refresh-tokens] [--strict-log-records] [--quiet]\n"
                 "  --port N        HTTPS port of the REST API (0 = any free port; default 0)\n"
                 "  --files-port N  plain-HTTP port of the package files (0 = any, -1 = off; default 0)\n"
                 "  --data-dir DIR  saved records (default ./devserver-data)\n"
                 "  --cert-dir DIR  where ca.pem is written (default DATA/certs)\n"
                 "  --files-dir DIR folder served as package files (default DATA/files)\n"
                 "  --rotate-refresh-tokens  each refresh grant retires the refresh token it used\n"
                 "  --strict-log-records     the log service wants a string op and an integer time\n");
}

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < -1 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::Options options;
    options.dataDir = "devserver-data";
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kids-devserver: %s needs a value\n", flag.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (flag == "--port" || flag == "--files-port") {
            int port = 0;
            if (!parsePort(value(), port)) {
                std::fprintf(stderr, "kids-devserver: bad port for %s\n", flag.c_str());
                return 2;
            }
            (flag == "--port" ? options.apiPort : options.filesPort) = port;
        } else if (flag == "--data-dir") {
            options.dataDir = value();
        } else if (flag == "--cert-dir") {
            options.certDir = value();
        } else if (flag == "--files-dir") {
            options.filesDir = value();
        } else if (flag == "--rotate-refresh-tokens") {
            options.rotateRefreshTokens = true;
        } else if (flag == "--strict-log-records") {
            options.strictLogRecords = true;
        } else if (flag == "--quiet") {
            options.quiet = true;
        } else if (flag == "--help" || flag == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "kids-devserver: unknown flag %s\n", flag.c_str());
            usage();
            return 2;
        }
    }
    if (options.apiPort < 0) {
        std::fprintf(stderr, "kids-devserver: the API port cannot be off\n");
        return 2;
    }

    // Block the stop signals before any thread starts, then wait for one of them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "kids-devserver: could not start\n");
        return 1;
    }
    std::printf("api %s\n", server.apiBaseUrl().c_str());
    if (server.filesPort() > 0) std::printf("files %s\n", server.filesBaseUrl().c_str());
    std::printf("ca %s\n", server.caFile().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
