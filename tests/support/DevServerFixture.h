#pragma once

#ifdef KIDS_HAVE_DEVSERVER

#include <memory>
#include <string>

#include "devserver/DevServer.h"

namespace testsupport {

/// The dev back end for one test: started in-process on free loopback ports in a fresh temporary
/// directory, with the HTTP client trusting its CA. Stopped (and the directory removed) at the end.
class DevServerFixture {
public:
    /// Starts the server (the demo account included); `ok()` tells whether it came up.
    explicit DevServerFixture(devserver::Options options = {});
    ~DevServerFixture();
    DevServerFixture(const DevServerFixture&) = delete;
    DevServerFixture& operator=(const DevServerFixture&) = delete;

    bool ok() const { return _started; }
    devserver::DevServer& server() { return *_server; }
    devserver::DevServer* operator->() { return _server.get(); }

    /// "https://127.0.0.1:<port>" + path.
    std::string apiUrl(const std::string& path) const;
    /// "http://127.0.0.1:<port>" + path.
    std::string filesUrl(const std::string& path) const;
    std::string caFile() const { return _server->caFile(); }
    /// The temporary directory holding the server's data.
    const std::string& directory() const { return _directory; }

private:
    std::string _directory;
    std::unique_ptr<devserver::DevServer> _server;
    bool _started = false;
};

}  // namespace testsupport

#endif  // KIDS_HAVE_DEVSERVER
