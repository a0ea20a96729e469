/*
 * Sends requests through the shared engine HTTP client and copies what the callback sees into a
 * plain struct that a test can read afterwards. sendHttp hands that struct back at once, so its
 * fields hold their defaults until the callback runs; exchangeHttp settles the client first and
 * returns a copy. The gzip helper stands apart and compresses a text in memory in one pass.
 */
#include "HttpTestHelpers.h"

#include <zlib.h>

namespace testsupport {

std::shared_ptr<HttpReply> sendHttp(engine::HttpRequest::Type type, const std::string& url,
                                    const std::vector<std::string>& headers, const std::string& body,
                                    const std::string& tag) {
    // Shared by the caller and the callback, so a reply handed over after the caller has let go
    // still has somewhere to write.
    auto reply = std::make_shared<HttpReply>();
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setHeaders(headers);
    request->setRequestData(body);
    request->setTag(tag);
    request->setResponseCallback([reply](engine::HttpClient*, engine::HttpResponse* response) {
        reply->called = true;
        reply->succeeded = response->isSucceed();
        reply->code = response->getResponseCode();
        reply->body = response->getResponseDataString();
        reply->head = response->getResponseHeaderString();
        reply->error = response->getErrorBuffer();
        reply->tag = response->getHttpRequest()->getTag();
        reply->thread = std::this_thread::get_id();
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
    return reply;
}

HttpReply exchangeHttp(engine::HttpRequest::Type type, const std::string& url,
                       const std::vector<std::string>& headers, const std::string& body) {
    auto reply = sendHttp(type, url, headers, body);
    engine::HttpClient::getInstance()->settle();
    return *reply;
}

std::string gzipText(const std::string& text) {
    z_stream stream{};
    // 15 is zlib's largest window (32 KB); adding 16 selects a gzip header and trailer instead of
    // the zlib ones.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, because the single Z_FINISH call has to fit the whole stream;
    // total_out then gives the real length.
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace testsupport
