// Feeds bytes to the token reply parser, and to one of Global's reply handlers as the body of a
// token refresh reply (through the token refresh), of a batch reply, of a record upload reply or of a game-init reply, with
// the status and the handler taken from the first byte. Statuses that would
// send a further request are left out, so the run stays offline. A token reply either signs the
// user out or stores a user id that is safe in a file name.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "Utilities/Global.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/TokenRefresh.h"
#include "Utilities/TokenReply.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace {

template <class Handler>
void deliverTo(Handler handler, const char* tag, long status, const std::string& body) {
    auto* request = new engine::HttpRequest();
    request->setTag(tag);
    engine::HttpResponse response(request);  // takes the request over
    response.setSucceed(status != 0);
    response.setResponseCode(status);
    response.responseData().assign(body.begin(), body.end());
    handler(&response);
}

void deliver(void (Global::*handler)(engine::HttpClient*, engine::HttpResponse*), const char* tag, long status,
             const std::string& body) {
    deliverTo([handler](engine::HttpResponse* r) { (Global::getInstance()->*handler)(nullptr, r); }, tag, status, body);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    // The key-value store is written on every reply: a memory-backed folder keeps the runs fast.
    static std::string directory = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                   "/fuzz-replies-XXXXXX";
    if (!mkdtemp(directory.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(directory); });
    engine::FileUtils::getInstance()->setWritablePath(directory + "/");
    for (std::string* host : {&serviceHosts().account, &serviceHosts().content, &serviceHosts().log})
        *host = "127.0.0.1:1";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const long kStatuses[] = {200, 200, 200, 201, 204, 0, 302, 400, 401, 500, 503};
    long status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    TokenReply parsed;
    std::string reason;
    if (TokenReply::parse(body, parsed, reason) &&
        (!userdoc::isSafeFileNamePart(parsed.userId) || parsed.accessToken.empty() || parsed.version.empty()))
        std::abort();

    // One handler per input, picked by the first byte: every handler stores what it keeps, and
    // one store per run keeps the runs fast.
    Global* global = Global::getInstance();
    switch (data[0] / 11 % 4) {
    case 0: {
        global->setAccessToken("access-before");
        // The key-value store writes its file on every change: set only what the last run changed.
        for (auto [key, value] : {std::pair{"refresh_token", "refresh-before"}, std::pair{"userid", "10001"}})
            if (Global::loadString(key, "") != value) Global::saveString(value, key);
        deliverTo(TokenRefresh::receive, "999", status, body);
        std::string userId = Global::loadString("userid", "");
        bool signedOut = global->getAccessToken().empty() && Global::loadString("refresh_token", "").empty();
        if (!signedOut && !userdoc::isSafeFileNamePart(userId)) {
            std::fprintf(stderr, "an unsafe user id was stored\n");
            std::abort();
        }
        break;
    }
    // Batch and record replies: 2xx and 400 drop, other statuses below 400 keep; none of these
    // sends.
    case 1:
        global->uploadingRecordCount = 1;
        deliver(&Global::onUploadRequestCompleted, "2", status > 400 ? 400 : status, body);
        break;
    case 2:
        deliver(&Global::onHttpRequestCompleted, "1", status == 401 ? 200 : status, body);
        break;
    default:
        deliver(&Global::onHttpRequestCompleted, "99", status == 401 ? 200 : status, body);
        break;
    }
    return 0;
}
