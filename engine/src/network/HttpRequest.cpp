/*
 * Fills an HTTP request with its body and its reply callback, with or without a target object; a
 * response gives up its reference to the request when destroyed.
 */
#include "engine/HttpRequest.h"

#include "engine/HttpResponse.h"

namespace engine {

HttpRequest::~HttpRequest() = default;

HttpRequest* HttpRequest::create() { return createWithInit<HttpRequest>(); }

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
    // Taken from the pointer itself, so a target that has since died still differs from none
    // given.
    _hasTarget = target != nullptr;
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

}  // namespace engine
