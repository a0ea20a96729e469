/*
 * Hands a web address to an external program and reports whether that program started. An address
 * goes from open through the isAllowed filter into a two-element argument list, which the
 * replacement launcher takes if one is set and spawnDetached otherwise. The latter forks twice and
 * learns of a failed start through a pipe.
 */
#include "UrlOpener.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace desktop {
namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

}  // namespace

UrlOpener::UrlOpener(std::string program) : _program(std::move(program)) {}

bool UrlOpener::isAllowed(const std::string& url) {
    // The bytes are read as unsigned so that those of UTF-8 text pass: 0xC3 as a signed char would
    // be -61 and count as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;

    CURLU* handle = curl_url();
    if (!handle) return false;
    bool ok = false;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        if (curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && host[0]) ok = true;
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return ok;
}

void UrlOpener::setLauncher(Launcher launcher) {
    _launcher = std::move(launcher);
}

bool UrlOpener::open(const std::string& url) {
    engine::log("openURL: %s", url.c_str());
    if (!isAllowed(url)) {
        engine::log("openURL: refused; only http and https addresses are opened");
        return false;
    }
    std::vector<std::string> argv = {_program, url};
    return _launcher ? _launcher(argv) : spawnDetached(argv);
}

bool UrlOpener::spawnDetached(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty()) return false;
    // Everything the children need is made before fork: only async-signal-safe calls after it.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        engine::log("openURL: cannot start %s: %s", args[0].c_str(), std::strerror(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        // Saved first, because the close and log calls may overwrite errno.
        int err = errno;
        close(report[0]);
        close(report[1]);
        engine::log("openURL: cannot start %s: %s", args[0].c_str(), std::strerror(err));
        return false;
    }
    if (child == 0) {
        // The intermediate child exits at once, so the opener is adopted by init and never
        // becomes our zombie.
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            int devnull = ::open("/dev/null", O_RDONLY);
            if (devnull >= 0) dup2(devnull, STDIN_FILENO);
            // The opener gets none of our sockets or files.
            close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            execvp(argv[0], argv.data());
            int err = errno;
            ssize_t written = write(report[1], &err, sizeof err);
            (void)written;
            // _exit skips the exit handlers and stdio buffers copied from the parent, which exit
            // would run and flush a second time.
            _exit(127);
        }
        if (grandchild < 0) {
            int err = errno;
            ssize_t written = write(report[1], &err, sizeof err);
            (void)written;
        }
        _exit(0);
    }
    // The parent's copy of the write end must go, or the read below would never see end of file
    // after a successful exec.
    close(report[1]);
    int status = 0;
    // This reaps the intermediate child, which exits right after its fork, so the wait does not
    // last as long as the opener runs.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    do {
        got = read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // A whole int means the second fork or the exec failed: a missing program sends ENOENT. A
    // successful exec closes the pipe unwritten, so read returns 0 and the start counts as done.
    if (got == static_cast<ssize_t>(sizeof err)) {
        engine::log("openURL: cannot start %s: %s", args[0].c_str(), std::strerror(err));
        return false;
    }
    return true;
}

}  // namespace desktop
