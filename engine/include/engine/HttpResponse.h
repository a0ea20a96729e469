#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpRequest;

/// The outcome of one request, handed to its callback on the main thread.
/// `isSucceed` is the transfer flag: true whenever an HTTP status came back, whatever it is.
/// A failed transfer (no connection, TLS refused, dropped, timed out, damaged gzip body) has
/// status 0 and an error text.
class HttpResponse : public Ref {
public:
    /// Takes over one reference to the request (released with the response).
    explicit HttpResponse(HttpRequest* request) : _request(request) {}
    ~HttpResponse() override;

    /// The request this answers (URL, tag, body as sent).
    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeeded; }
    /// HTTP status of the final reply; 0 when the transfer failed.
    long getResponseCode() const { return _responseCode; }
    /// Body bytes, already decoded when the reply was gzip-encoded.
    const std::vector<char>& getResponseData() const { return _data; }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }
    /// Raw response header bytes as received (status line and header lines, CRLF separated).
    const std::vector<char>& getResponseHeader() const { return _header; }
    std::string getResponseHeaderString() const { return std::string(_header.begin(), _header.end()); }
    /// Why the transfer failed; empty on success.
    const std::string& getErrorBuffer() const { return _error; }

    // Filled in by the client before the hand-over.
    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(long code) { _responseCode = code; }
    std::vector<char>& responseData() { return _data; }
    std::vector<char>& responseHeader() { return _header; }
    void setErrorBuffer(const std::string& text) { _error = text; }

private:
    HttpRequest* _request;
    bool _succeeded = false;
    long _responseCode = 0;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

}  // namespace engine
