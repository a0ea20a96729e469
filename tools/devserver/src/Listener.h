#pragma once

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devserver/DevServer.h"

namespace devserver {

/// The routes of one listener. Requests are read by the listener itself (so that the header
/// lines are kept as they came) and replayed through httplib's routing here.
class Router : public httplib::Server {
public:
    // httplib streams a content provider's body only while the server looks running (it holds a
    // listening socket); the listener owns the real one, so the router holds a placeholder.
    Router() { svr_sock_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
    ~Router() override {
        socket_t placeholder = svr_sock_.exchange(INVALID_SOCKET);
        if (placeholder != INVALID_SOCKET) ::close(placeholder);
    }
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    /// Answers the one request held by the stream, writing the reply to it. False when the
    /// reply could not be written; `closeAfter` is set when the client asked to close.
    bool handle(httplib::Stream& stream, bool& closeAfter) {
        return process_request(stream, false, closeAfter, nullptr);
    }
};

/// What the owner decides for an arrived request.
struct Verdict {
    std::uint64_t id = 0;
    std::shared_ptr<const ReplyScript> script;  // null: the route answers as usual
};

/// The exchange being answered on this thread, for the routes (null outside a request).
const Verdict* currentVerdict();
const ReceivedRequest* currentRequest();

/// Accepts connections on 127.0.0.1 (TLS when given a context), one thread per connection.
/// Reads each request whole, hands it to `admit` (which records it and may script the answer),
/// applies delays and drops, then lets the router answer.
class Listener {
public:
    using Admit = std::function<Verdict(ReceivedRequest&)>;
    using Log = std::function<void(const std::string&)>;

    Listener(std::string name, SSL_CTX* tls, Router& router, Admit admit, Log log);
    ~Listener();

    /// Binds and starts accepting; the bound port, or -1.
    int open(int port);
    /// Stops accepting, cuts open connections and joins every thread.
    void close();

private:
    struct Connection;
    void acceptLoop();
    void serve(Connection& connection);
    void reap(bool all);

    std::string _name;
    SSL_CTX* _tls;
    Router& _router;
    Admit _admit;
    Log _log;
    int _listenFd = -1;
    std::atomic<bool> _stopping{false};
    std::thread _acceptThread;
    std::mutex _mutex;
    std::list<std::unique_ptr<Connection>> _connections;
};

}  // namespace devserver
