#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"

namespace testsupport {

/// What a reply callback saw, copied out while it ran.
struct HttpReply {
    bool called = false;
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string head;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

/// Sends a request through the engine client; the reply is filled in when it is handed over.
std::shared_ptr<HttpReply> sendHttp(engine::HttpRequest::Type type, const std::string& url,
                                    const std::vector<std::string>& headers = {}, const std::string& body = "",
                                    const std::string& tag = "");

/// Sends and settles: the reply as handed over (`called` false when it never came).
HttpReply exchangeHttp(engine::HttpRequest::Type type, const std::string& url,
                       const std::vector<std::string>& headers = {}, const std::string& body = "");

/// gzip of a text (zlib's default level).
std::string gzipText(const std::string& text);

}  // namespace testsupport
