/*
 * Runs the dev back end inside the test process on a temporary directory, points the shared HTTP
 * client at its CA file once it has started, and stops it before deleting the directory.
 */
#include "DevServerFixture.h"

#ifdef KIDS_HAVE_DEVSERVER

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/HttpClient.h"

namespace testsupport {

namespace {

std::string makeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kids-devserver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

DevServerFixture::DevServerFixture(devserver::Options options) : _directory(makeTempDirectory()) {
    if (options.dataDir.empty()) options.dataDir = _directory + "/data";
    options.apiPort = 0;
    // A negative files port is passed on unchanged; any other becomes 0, which asks for a free
    // port.
    if (options.filesPort >= 0) options.filesPort = 0;
    // Without a log callback the server stays quiet unless KIDS_DEVSERVER_LOG is set.
    if (!options.log) options.quiet = options.quiet || std::getenv("KIDS_DEVSERVER_LOG") == nullptr;
    _server = std::make_unique<devserver::DevServer>(std::move(options));
    // Without a directory the server is never started, and ok() reports false.
    _started = !_directory.empty() && _server->start();
    if (_started) engine::HttpClient::getInstance()->setExtraCaFile(_server->caFile());
}

DevServerFixture::~DevServerFixture() {
    _server->stop();
    std::error_code error;
    if (!_directory.empty()) std::filesystem::remove_all(_directory, error);
}

std::string DevServerFixture::apiUrl(const std::string& path) const { return _server->apiBaseUrl() + path; }

std::string DevServerFixture::filesUrl(const std::string& path) const { return _server->filesBaseUrl() + path; }

}  // namespace testsupport

#endif  // KIDS_HAVE_DEVSERVER
