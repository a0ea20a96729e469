/*
 * Runs a loopback HTTP or HTTPS listener that puts each request before an admit callback and then
 * either sends it to the router or misbehaves as a script asks. One thread accepts connections and
 * each connection gets its own thread, which collects bytes, cuts complete requests off the front
 * of its buffer and replays them to the router through an in-memory stream. The verdict and
 * request being handled are published in thread-local pointers for code running under the router.
 * The connection list is shared between these threads and guarded by a mutex, while a stop flag
 * polled at short intervals ends every loop.
 */
#include "Listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace devserver {

namespace {

constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;
constexpr int kIdleSeconds = 60;
constexpr int kHandshakeSeconds = 5;

// Set only around the router call in serve() and null at other times. They point at that
// function's locals, so a handler must not keep them or read them from another thread.
thread_local const Verdict* t_verdict = nullptr;
thread_local const ReceivedRequest* t_request = nullptr;

std::string trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Takes the oldest queued error for the message and clears the rest, so a later failure on this
// thread is not blamed on this one. An empty queue is reported as a closed connection.
std::string openSslError() {
    unsigned long code = ERR_get_error();
    if (code == 0) return "connection closed";
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    ERR_clear_error();
    return buffer;
}

void setTimeout(int fd, int option, int seconds) {
    timeval tv{seconds, 0};
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// The consumed count covers head and body together and is meaningful only after Parse::Complete.
// The caller uses it to cut the request off its buffer.
struct ParsedRequest {
    ReceivedRequest request;
    std::size_t consumed = 0;
};

// Incomplete means keep the buffer and call again once more bytes are in; Bad ends the connection.
enum class Parse { Incomplete, Complete, Bad };

// Keeps no state between calls: each one scans the buffer again from the start, and bytes after
// the first complete request are left for the next call. The problem text is set only when the
// result is Bad.
Parse parseRequest(const std::string& in, ParsedRequest& out, std::string& problem) {
    std::size_t headEnd = in.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        if (in.size() > kMaxHead) {
            problem = "request head too long";
            return Parse::Bad;
        }
        return Parse::Incomplete;
    }
    ReceivedRequest& request = out.request;
    request = ReceivedRequest();
    std::size_t lineStart = 0;
    bool first = true;
    long long contentLength = 0;
    while (lineStart < headEnd) {
        std::size_t lineEnd = in.find("\r\n", lineStart);
        if (lineEnd == std::string::npos || lineEnd > headEnd) lineEnd = headEnd;
        std::string line = in.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (first) {
            first = false;
            // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the method is "GET" and the
            // target is the six characters "/a?b=1".
            std::size_t a = line.find(' ');
            std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
            if (a == std::string::npos || b == std::string::npos || line.compare(b + 1, 5, "HTTP/") != 0) {
                problem = "bad request line \"" + line + "\"";
                return Parse::Bad;
            }
            request.method = line.substr(0, a);
            request.target = line.substr(a + 1, b - a - 1);
            continue;
        }
        // Header lines are kept untrimmed and in order, including those without a colon, which are
        // otherwise ignored.
        request.headerLines.push_back(line);
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        if (strcasecmp(name.c_str(), "Content-Length") == 0) {
            char* end = nullptr;
            contentLength = std::strtoll(value.c_str(), &end, 10);
            // Trailing characters such as in "12x" are refused, as are empty and negative values.
            // The sign check here is what makes the later casts to size_t sound. A number too
            // large for strtoll comes back as the largest long long and then fails the kMaxBody
            // check.
            if (value.empty() || *end != '\0' || contentLength < 0) {
                problem = "bad Content-Length \"" + value + "\"";
                return Parse::Bad;
            }
        } else if (strcasecmp(name.c_str(), "Transfer-Encoding") == 0) {
            // Body length is taken from Content-Length alone, so a request with any
            // Transfer-Encoding is refused whatever its value.
            problem = "chunked request bodies are not supported";
            return Parse::Bad;
        } else if (strcasecmp(name.c_str(), "Cookie") == 0) {
            std::size_t start = 0;
            // For "a=1; b=2" the first pass takes 0 to 3 and gives "a=1", the second starts at 4
            // and gives "b=2" after trimming, and start becomes 9, past the size of 8, which ends
            // the loop. Empty pieces, as after a trailing semicolon, are skipped.
            while (start <= value.size()) {
                std::size_t end = value.find(';', start);
                if (end == std::string::npos) end = value.size();
                std::string pair = trim(value.substr(start, end - start));
                std::size_t equals = pair.find('=');
                if (!pair.empty()) {
                    if (equals == std::string::npos) {
                        request.cookies.emplace_back(pair, "");
                    } else {
                        // Only the first equals sign splits the pair, so "t=x=y" is the name "t"
                        // with the value "x=y".
                        request.cookies.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
                    }
                }
                start = end + 1;
            }
        }
    }
    if (static_cast<std::size_t>(contentLength) > kMaxBody) {
        problem = "request body too long";
        return Parse::Bad;
    }
    std::size_t bodyStart = headEnd + 4;
    if (in.size() < bodyStart + static_cast<std::size_t>(contentLength)) return Parse::Incomplete;
    request.body = in.substr(bodyStart, static_cast<std::size_t>(contentLength));
    // The target "/a?b=1" gives the path "/a" and the query "b=1". Without a question mark, substr
    // receives npos and the path is the whole target.
    std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);
    out.consumed = bodyStart + static_cast<std::size_t>(contentLength);
    return Parse::Complete;
}

}  // namespace

const Verdict* currentVerdict() { return t_verdict; }
const ReceivedRequest* currentRequest() { return t_request; }

// State of one client, owned by the listener's list and used by the thread stored inside it. That
// thread must be joined before the object is destroyed. Once broken is set, write() sends nothing
// more and serve() skips the TLS close.
struct Listener::Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string peer;
    int peerPort = 0;
    int localPort = 0;
    bool broken = false;
    std::atomic<bool> done{false};
    std::thread thread;

    enum { kWouldBlock = -2 };

    // Bytes read, 0 at the end of the stream, kWouldBlock when only TLS records came.
    ssize_t read(char* buffer, std::size_t size) {
        if (!ssl) {
            ssize_t n = ::recv(fd, buffer, size, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return kWouldBlock;
            // A plain socket error is reported like the end of the stream, since the caller stops
            // reading in both cases.
            return n < 0 ? 0 : n;
        }
        int n = SSL_read(ssl, buffer, static_cast<int>(size));
        if (n > 0) return n;
        int error = SSL_get_error(ssl, n);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return kWouldBlock;
        // After a clean close by the peer the TLS session can still send its own close alert.
        // After any other error it must not, and broken makes serve() leave out SSL_shutdown.
        if (error != SSL_ERROR_ZERO_RETURN) broken = true;
        ERR_clear_error();
        return 0;
    }

    // Loops until everything is sent, because a single send may take only part of the data. A
    // failure is permanent for the connection.
    bool write(const char* data, std::size_t size) {
        while (size > 0 && !broken) {
            if (ssl) {
                int n = SSL_write(ssl, data, static_cast<int>(size));
                if (n <= 0) {
                    broken = true;
                    ERR_clear_error();
                    return false;
                }
                data += n;
                size -= static_cast<std::size_t>(n);
            } else {
                // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
                // SIGPIPE that would end the process.
                ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    broken = true;
                    return false;
                }
                data += n;
                size -= static_cast<std::size_t>(n);
            }
        }
        return !broken;
    }

    // Cuts the connection at once: no TLS close alert, a reset instead of an orderly close.
    void cut() {
        // Lingering with a zero timeout makes the later close() of the socket send a reset and
        // drop unsent data. The descriptor itself stays open until the connection thread closes
        // it.
        linger option{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
        broken = true;
    }
};

namespace {

// Feeds one already-read request to the router and writes its reply to the connection.
template <class Connection>
class ReplayStream : public httplib::Stream {
public:
    // Holds references only, so the connection and the raw bytes must outlive the stream. Taking
    // the connection type as a parameter spares this class from naming the listener's nested type.
    ReplayStream(Connection& connection, const std::string& raw) : _connection(connection), _raw(raw) {}
    bool is_readable() const override { return _position < _raw.size(); }
    bool is_writable() const override { return !_connection.broken; }
    ssize_t read(char* buffer, size_t size) override {
        // Returns 0 once the request is used up, so the router sees the end of the input rather
        // than waiting on the socket or reading into the next request.
        std::size_t count = std::min(size, _raw.size() - _position);
        std::memcpy(buffer, _raw.data() + _position, count);
        _position += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* data, size_t size) override {
        return _connection.write(data, size) ? static_cast<ssize_t>(size) : -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _connection.peer;
        port = _connection.peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = _connection.localPort;
    }
    socket_t socket() const override { return _connection.fd; }

private:
    Connection& _connection;
    const std::string& _raw;
    std::size_t _position = 0;
};

}  // namespace

Listener::Listener(std::string name, SSL_CTX* tls, Router& router, Admit admit, Log log)
    : _name(std::move(name)), _tls(tls), _router(router), _admit(std::move(admit)), _log(std::move(log)) {}

Listener::~Listener() { close(); }

// Returns the port actually bound, or -1 on failure. With port 0 the system picks a free one,
// which is why the number is read back with getsockname.
int Listener::open(int port) {
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listenFd < 0) return -1;
    int yes = 1;
    setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listenFd, 256) != 0) {
        _log(_name + ": cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
        ::close(_listenFd);
        _listenFd = -1;
        return -1;
    }
    socklen_t length = sizeof address;
    getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    // Must be reset before the thread starts, or reopening after close() would end the accept loop
    // at once.
    _stopping = false;
    _acceptThread = std::thread([this] { acceptLoop(); });
    return ntohs(address.sin_port);
}

// The order matters: the accept thread is joined first so that no connection can be added while
// the existing ones are shut down and reaped. The early return makes a repeated call, or the
// destructor after a failed open(), do nothing.
void Listener::close() {
    if (_listenFd < 0) return;
    _stopping = true;
    ::shutdown(_listenFd, SHUT_RDWR);  // wakes the accept loop at once
    if (_acceptThread.joinable()) _acceptThread.join();
    ::close(_listenFd);
    _listenFd = -1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (auto& connection : _connections) {
            // Connection threads close their descriptor and set it to -1 under the same lock, so
            // this cannot hit a number the system has already reused. The shutdown wakes threads
            // blocked on the socket.
            if (connection->fd >= 0) ::shutdown(connection->fd, SHUT_RDWR);
        }
    }
    reap(true);
}

// Moves connections out under the lock but joins them after releasing it. A finishing thread needs
// that lock to close its socket, so joining while holding it would deadlock.
void Listener::reap(bool all) {
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (auto it = _connections.begin(); it != _connections.end();) {
            if (all || (*it)->done) {
                finished.push_back(std::move(*it));
                it = _connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& connection : finished) {
        if (connection->thread.joinable()) connection->thread.join();
    }
}

void Listener::acceptLoop() {
    while (!_stopping) {
        pollfd waiting{_listenFd, POLLIN, 0};
        // The 100 ms limit lets finished connections be reaped and the stop flag be seen even when
        // no client arrives.
        int ready = ::poll(&waiting, 1, 100);
        reap(false);
        if (ready <= 0) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int fd = ::accept4(_listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        connection->peer = text;
        connection->peerPort = ntohs(peer.sin_port);
        sockaddr_in local{};
        length = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
        connection->localPort = ntohs(local.sin_port);
        Connection* raw = connection.get();
        // Held until the thread handle is stored. The new thread needs this lock before it can set
        // done, so reap() never finds a finished connection whose handle is still unset.
        std::lock_guard<std::mutex> lock(_mutex);
        _connections.push_back(std::move(connection));
        raw->thread = std::thread([this, raw] {
            serve(*raw);
            std::lock_guard<std::mutex> closing(_mutex);
            ::close(raw->fd);
            raw->fd = -1;
            raw->done = true;
        });
    }
}

void Listener::serve(Connection& connection) {
    // A client that stops reading makes a blocked send fail after 10 seconds instead of holding
    // the thread forever.
    setTimeout(connection.fd, SO_SNDTIMEO, 10);
    if (_tls) {
        setTimeout(connection.fd, SO_RCVTIMEO, kHandshakeSeconds);
        connection.ssl = SSL_new(_tls);
        SSL_set_fd(connection.ssl, connection.fd);
        if (SSL_accept(connection.ssl) <= 0) {
            _log(_name + ": TLS handshake with " + connection.peer + " failed: " + openSslError());
            SSL_free(connection.ssl);
            connection.ssl = nullptr;
            // Only the TLS object is released here; the thread function in acceptLoop() closes the
            // socket after serve() returns, on every path.
            return;
        }
        // Zero removes the receive timeout used for the handshake. From here on the poll below and
        // kIdleSeconds bound the waiting.
        setTimeout(connection.fd, SO_RCVTIMEO, 0);
    }

    std::string in;
    auto lastActivity = std::chrono::steady_clock::now();
    bool keepOpen = true;
    while (keepOpen && !_stopping && !connection.broken) {
        ParsedRequest parsed;
        std::string problem;
        Parse result = parseRequest(in, parsed, problem);
        if (result == Parse::Bad) {
            _log(_name + ": bad request from " + connection.peer + ": " + problem);
            static const char kReply[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            connection.write(kReply, sizeof kReply - 1);
            break;
        }
        if (result == Parse::Complete) {
            // Keeps the exact bytes for the router, which parses them anew, and leaves any
            // following request in the buffer. That one is handled on the next pass without
            // another read.
            std::string raw = in.substr(0, parsed.consumed);
            in.erase(0, parsed.consumed);
            parsed.request.listener = _name;
            // Called on the connection's own thread, so calls for different clients can overlap.
            Verdict verdict = _admit(parsed.request);
            const ReplyScript* script = verdict.script.get();
            if (script && script->delayMs > 0) {
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(script->delayMs);
                // Sleeps in 5 ms steps so that a long scripted delay does not hold up close().
                while (!_stopping && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            if (_stopping) break;
            if (script && script->drop == Drop::BeforeReply) {
                connection.cut();
                break;
            }
            if (script && script->drop == Drop::BrokenTls) {
                // Past the TLS layer, straight on the socket: no record the client can decrypt.
                static const char kNoRecord[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
                ssize_t sent = ::send(connection.fd, kNoRecord, sizeof kNoRecord - 1, MSG_NOSIGNAL);
                (void)sent;
                connection.cut();
                break;
            }
            if (script && script->drop == Drop::MidReply) {
                // Stops in the middle of a header name, so the client never receives a complete
                // reply head.
                static const char kPartial[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Len";
                connection.write(kPartial, sizeof kPartial - 1);
                connection.cut();
                break;
            }
            ReplayStream<Connection> stream(connection, raw);
            t_verdict = &verdict;
            t_request = &parsed.request;
            bool closeAfter = false;
            bool written = _router.handle(stream, closeAfter);
            t_verdict = nullptr;
            t_request = nullptr;
            // The connection is reused only if the router succeeded and did not ask to close it.
            keepOpen = written && !closeAfter;
            lastActivity = std::chrono::steady_clock::now();
            continue;
        }
        // Bytes already decrypted inside the TLS object do not show up in poll(), so waiting on
        // the socket while some are pending could stall a request that has already arrived.
        if (!(connection.ssl && SSL_pending(connection.ssl) > 0)) {
            pollfd waiting{connection.fd, POLLIN, 0};
            int ready = ::poll(&waiting, 1, 100);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) {
                // Idle time counts from the last bytes read or the last reply, so a slow upload
                // survives as long as no gap exceeds 60 seconds.
                if (std::chrono::steady_clock::now() - lastActivity > std::chrono::seconds(kIdleSeconds)) break;
                continue;
            }
        }
        char buffer[16384];
        ssize_t n = connection.read(buffer, sizeof buffer);
        // A TLS record without application data is not the end of the stream and does not renew
        // the idle time.
        if (n == Connection::kWouldBlock) continue;
        if (n <= 0) break;
        in.append(buffer, static_cast<std::size_t>(n));
        lastActivity = std::chrono::steady_clock::now();
    }

    if (connection.ssl) {
        if (!connection.broken) SSL_shutdown(connection.ssl);
        SSL_free(connection.ssl);
        connection.ssl = nullptr;
    }
}

}  // namespace devserver
