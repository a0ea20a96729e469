#include "engine/HttpRequest.h"

#include <mutex>

#include "engine/HttpResponse.h"

namespace engine {

namespace {
// Requests may be released on a worker while the main thread releases its own reference, so
// every count change of a request goes through this lock.
std::mutex& countMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}
}  // namespace

HttpRequest::~HttpRequest() = default;

HttpRequest* HttpRequest::create() { return createWithInit<HttpRequest>(); }

void HttpRequest::retain() {
    std::lock_guard<std::mutex> lock(countMutex());
    Ref::retain();
}

void HttpRequest::release() {
    std::unique_lock<std::mutex> lock(countMutex());
    if (getReferenceCount() > 1) {
        Ref::release();
        return;
    }
    lock.unlock();
    // Last reference: nobody else can touch the count any more.
    Ref::release();
}

void HttpRequest::setRequestData(const char* data, std::size_t length) {
    if (data && length > 0) {
        _body.assign(data, data + length);
    } else {
        _body.clear();
    }
}

void HttpRequest::setResponseCallback(HttpResponseCallback callback) {
    _callback = std::move(callback);
    _target = WeakRef<Ref>();
    _hasTarget = false;
}

void HttpRequest::setResponseCallback(Ref* target, HttpResponseCallback callback) {
    _callback = std::move(callback);
    _target = WeakRef<Ref>(target);
    _hasTarget = target != nullptr;
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

}  // namespace engine
