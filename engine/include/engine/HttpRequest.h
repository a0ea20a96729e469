#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

/// Called on the main thread with the reply; the response (and its request) live until it returns.
using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

/// One HTTP request: URL, method, header lines in the order given, body bytes, a tag and where the
/// reply goes. The client copies what it sends at `send`, so a request may be reused afterwards.
/// A worker may make, send and release a request (the count is atomic); `create` (autorelease)
/// is for the main thread only, a worker uses `new` and `release`.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;
    ~HttpRequest() override;
    /// A new autoreleased request. Main thread only.
    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }

    /// UNKNOWN is answered at once with a failed reply; nothing goes on the wire.
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }

    /// Header lines "Name: value", sent in this order. A line with an empty value ("Code: ") is
    /// sent as an empty header. The client adds no header of its own besides Host, Content-Length
    /// and cookies.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    void addHeader(const std::string& line) { _headers.push_back(line); }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    /// Body bytes; sent for POST, PUT and DELETE (an empty POST or PUT body goes as length 0).
    void setRequestData(const char* data, std::size_t length);
    void setRequestData(const std::string& data) { setRequestData(data.data(), data.size()); }
    const std::vector<char>& getRequestData() const { return _body; }
    std::size_t getRequestDataSize() const { return _body.size(); }

    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }

    /// Reply to a closure, whoever is alive by then. Any thread.
    void setResponseCallback(HttpResponseCallback callback);
    /// Reply to a closure bound to a target: dropped if the target is destroyed before the reply.
    /// Main thread only (the weak handle is taken here).
    void setResponseCallback(Ref* target, HttpResponseCallback callback);
    /// Reply to a member function of a target, dropped if the target is gone. Main thread only.
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(static_cast<Ref*>(target),
                            [target, method](HttpClient* c, HttpResponse* r) { (target->*method)(c, r); });
    }
    const HttpResponseCallback& getResponseCallback() const { return _callback; }
    /// True when a target was given; `getTarget` answers null once it is destroyed. Main thread.
    bool hasTarget() const { return _hasTarget; }
    Ref* getTarget() const { return _target.get(); }

private:
    std::string _url;
    Type _type = Type::GET;
    std::vector<std::string> _headers;
    std::vector<char> _body;
    std::string _tag;
    HttpResponseCallback _callback;
    WeakRef<Ref> _target;
    bool _hasTarget = false;
};

}  // namespace engine
