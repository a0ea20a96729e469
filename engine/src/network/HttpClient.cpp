/*
 * Runs HTTP transfers on one background thread over a curl multi handle and hands the replies to
 * the main thread. send copies a request into a Job and queues it; run takes the queue, begin sets
 * up a curl handle, finish or fail turns the outcome into an HttpResponse, and post queues a task
 * that calls the callback. Setters change Settings under the mutex and run copies them on each
 * pass, so timeouts and size limits apply to transfers begun later. The posted tasks hold Shared,
 * which lets them notice that the client has stopped.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/WorkInFlight.h"
#include "network/GzipDecode.h"
#include "network/HeaderLines.h"

namespace engine {

namespace {

constexpr const char* kCookieFileName = "cookies.txt";
// Used when curl cannot name the CA bundle it was built with.
constexpr const char* kFallbackCaBundle = "/etc/ssl/certs/ca-certificates.crt";

HttpClient* s_instance = nullptr;
std::mutex s_instanceMutex;

// Private folders of merged CA bundles still on disk; whatever a client did not remove itself
// goes at exit.
std::mutex s_caFoldersMutex;
std::vector<std::string>* s_caFolders = nullptr;

void removeCaFoldersAtExit() {
    std::lock_guard<std::mutex> lock(s_caFoldersMutex);
    if (!s_caFolders) return;
    for (const std::string& folder : *s_caFolders) {
        // A folder that cannot be removed is passed over, and the loop goes on with the others.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    s_caFolders->clear();
}

void keepCaFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(s_caFoldersMutex);
    if (!s_caFolders) {
        s_caFolders = new std::vector<std::string>;  // outlives every static destructor
        // Registered along with the first folder, so the handler is installed once.
        std::atexit(removeCaFoldersAtExit);
    }
    s_caFolders->push_back(folder);
}

void dropCaFolder(const std::string& folder) {
    {
        std::lock_guard<std::mutex> lock(s_caFoldersMutex);
        // The name is forgotten under the lock, but the disk work below happens outside it, so
        // other users of the list do not wait for it.
        if (s_caFolders) std::erase(*s_caFolders, folder);
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// A fresh folder only the owner may enter ("" and a log line when none can be made).
std::string makePrivateFolder(const std::string& prefix) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (prefix + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place and creates the folder with mode 0700, so from here on
    // pattern is the real path.
    if (!mkdtemp(pattern.data())) {
        log("HttpClient: cannot make a private folder in %s: %s", base.c_str(), std::strerror(errno));
        return {};
    }
    keepCaFolder(pattern);
    return pattern;
}

// Writes a file that only the owner may read; with `fresh`, false when it exists already.
bool writePrivateFile(const std::string& path, const std::string& text, bool fresh) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_EXCL : O_TRUNC), 0600);
    if (fd < 0) return false;
    // The mode given to open counts only for a file it creates. A file left from before keeps its
    // old mode, so it is tightened before any text goes in.
    if (!fresh && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // write may accept less than it was offered: if 4096 of 10000 bytes go in, the next round
        // offers the remaining 5904.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // close stands first in the condition so that it runs after a short write too. A file that is
    // incomplete or fails to close is deleted, not left for a reader.
    bool ok = ::close(fd) == 0 && done == text.size();
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// The shared copy is read and written under Impl::mutex. The network thread works on its own copy,
// so functions that take `s` need no lock and see one consistent set of values.
struct Settings {
    long connectMs = 30000;
    long transferMs = 60000;
    // curl takes 0 as no limit.
    long maxPerHost = 16;
    std::size_t maxReplyBytes = HttpClient::kDefaultMaxReplyBytes;
    std::size_t maxDecodedBytes = HttpClient::kDefaultMaxDecodedBytes;
    bool cookiesOn = false;
    std::string cookieDirectory;
    std::string extraCaFile;
};

// One transfer, owned by the network thread from `send` until its reply is posted.
struct Job {
    HttpRequest* request = nullptr;  // the client's reference, handed to the response
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::vector<std::string> headers;
    // curl does not copy the post data, so the body has to stay here unchanged until the transfer
    // is over.
    std::vector<char> body;

    CURL* easy = nullptr;
    // curl reads this list during the transfer without copying it, so it is freed only after the
    // handle is cleaned up.
    curl_slist* headerList = nullptr;
    std::size_t maxReplyBytes = 0;
    std::size_t maxDecodedBytes = 0;
    bool tooLarge = false;  // the body passed maxReplyBytes; the transfer was stopped
    std::vector<char> data;
    std::vector<char> header;
    // curl writes here through a plain pointer, so the Job must outlive its easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// What outlives the client: replies already posted to the main thread check `alive` first.
struct Shared {
    std::atomic<bool> alive{true};
    // Counts a request from send until its callback has returned on the main thread.
    // Impl::inFlight drops earlier, once the reply is queued.
    std::atomic<std::size_t> pending{0};
    // Replies handed to the main thread and not yet taken there: a client that stops frees
    // those its tasks never got to (the queue may not run again before the process ends).
    std::mutex handedOverMutex;
    std::set<HttpResponse*> handedOver;
    // Erasing under the lock decides who owns the response: a task that gets true must release it,
    // and one that gets false must not touch it, as stop has released it.
    bool take(HttpResponse* response) {
        std::lock_guard<std::mutex> lock(handedOverMutex);
        return handedOver.erase(response) > 0;
    }
};

size_t appendBytes(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * count);
    // Reporting fewer bytes than offered would make curl abort the transfer.
    return size * count;
}

// Body bytes, up to the job's bound; past it curl stops the transfer with a write error.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const std::size_t bytes = size * count;
    // data never grows past maxReplyBytes, so the subtraction cannot wrap. With a bound of 1000
    // and 900 bytes held, 100 more fit and 101 are refused.
    if (bytes > job->maxReplyBytes - job->data.size()) {
        job->tooLarge = true;
        return 0;
    }
    job->data.insert(job->data.end(), data, data + bytes);
    return bytes;
}

// The name of the first header line holding a line break or NUL, which would end the line early
// and start another (header injection); "" when every line is clean.
std::string headerWithLineBreak(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // The length is given because the NUL would otherwise end the literal and be left out of
        // the set.
        static const std::string kBreaks("\r\n\0", 3);
        if (line.find_first_of(kBreaks) == std::string::npos) continue;
        // Cut at the first break or colon, so "X-A: 1\r\nB: 2" is reported as "X-A" and the log
        // line itself gets no break.
        std::string name = line.substr(0, line.find_first_of(kBreaks + ":"));
        return name.empty() ? "(unnamed)" : name;
    }
    return {};
}

// An empty file still counts as read, with ok true and no text; ok is false when the file cannot
// be opened.
std::string readWholeFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *ok = false;
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    *ok = true;
    return text.str();
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    // The temporary file sits next to the target, so the rename stays within one file system and a
    // reader finds either the old file or the complete new one.
    std::string temp = path + ".tmp";
    if (!writePrivateFile(temp, text, false)) return false;
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

// Serves the log lines only; the verb that goes out is chosen in begin.
const char* methodName(HttpRequest::Type type) {
    switch (type) {
        case HttpRequest::Type::GET: return "GET";
        case HttpRequest::Type::POST: return "POST";
        case HttpRequest::Type::PUT: return "PUT";
        case HttpRequest::Type::DELETE: return "DELETE";
        default: return "UNKNOWN";
    }
}

}  // namespace

// The mutex guards inbox, inFlight, stopping and settings. The fields marked for the network
// thread are also touched by start before the thread exists and by stop after it has been joined.
// multi is shared with other threads only for curl_multi_wakeup, which curl allows from any
// thread.
struct HttpClient::Impl {
    HttpClient* owner = nullptr;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::deque<Job*> inbox;
    std::size_t inFlight = 0;  // queued plus running
    bool stopping = false;
    Settings settings;

    std::thread thread;
    CURLM* multi = nullptr;

    // Network thread only.
    CURLSH* share = nullptr;
    CURL* cookieHandle = nullptr;  // reads and fills the shared cookie store
    std::string loadedCookiePath;
    // The cookie text last loaded or written, kept so that an unchanged store causes no write.
    std::string savedCookies;
    std::string systemBundlePath;
    std::string caBundle;        // the system bundle plus the extra CA, in a temporary file
    std::string caFolder;        // private folder (0700) holding it
    std::string caBundleSource;  // the extra CA file it was made from
    int caBundleSerial = 0;
    // No setting can be -1, because the setter clamps at 0, so the first pass of run applies the
    // limit.
    long appliedMaxPerHost = -1;
    std::vector<Job*> running;
    std::vector<Job*> leftovers;  // handed back to the main thread at shutdown

    void start();
    void stop();
    void run();
    void begin(Job* job, const Settings& s);
    void finish(Job* job, CURLcode result);
    void fail(Job* job, const std::string& error);
    void post(Job* job, HttpResponse* response);
    void loadCookies(const Settings& s);
    void saveCookies(const Settings& s);
    std::string cookieText();
    std::string caBundleFor(const Settings& s);
    void removeCaBundle();
};

void HttpClient::Impl::start() {
    static std::once_flag globalInit;
    // Must come before any other curl call here, and once per process, however many clients are
    // created later.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
    share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    cookieHandle = curl_easy_init();
    curl_easy_setopt(cookieHandle, CURLOPT_SHARE, share);
    // An empty file name switches on curl's cookie handling without reading a file; loadCookies
    // fills the store itself.
    curl_easy_setopt(cookieHandle, CURLOPT_COOKIEFILE, "");
    char* caInfo = nullptr;
    if (curl_easy_getinfo(cookieHandle, CURLINFO_CAINFO, &caInfo) == CURLE_OK && caInfo) {
        systemBundlePath = caInfo;
    } else {
        systemBundlePath = kFallbackCaBundle;
    }
    // Started last, since run uses the handles and the bundle path set above without a lock.
    thread = std::thread([this] { run(); });
}

void HttpClient::Impl::stop() {
    // Cleared first, so a reply task that takes its response from now on releases it without
    // calling back.
    shared->alive = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    // Cuts short the poll in run, which could otherwise sleep for up to a second before it sees
    // stopping.
    curl_multi_wakeup(multi);
    // After the join no other thread adds replies or jobs, so the lists below can be emptied
    // completely.
    if (thread.joinable()) thread.join();
    {
        std::lock_guard<std::mutex> lock(shared->handedOverMutex);
        // Tasks for these replies may still be queued; they find their entry gone and return
        // without touching the response.
        for (HttpResponse* response : shared->handedOver) response->release();
        shared->handedOver.clear();
    }
    for (Job* job : inbox) leftovers.push_back(job);
    inbox.clear();
    for (Job* job : leftovers) {
        // Unfinished requests get no callback; the reference taken in send is simply given back.
        job->request->release();
        delete job;
    }
    leftovers.clear();
    // Handles that use the share must go before it, because curl refuses to clean up a share still
    // in use. run has already cleaned up the transfers.
    curl_easy_cleanup(cookieHandle);
    curl_share_cleanup(share);
    curl_multi_cleanup(multi);
}

void HttpClient::Impl::run() {
    for (;;) {
        std::deque<Job*> incoming;
        Settings s;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) break;
            // Taking the whole queue at once keeps the lock short: no transfer is set up or driven
            // while callers of send wait.
            incoming.swap(inbox);
            s = settings;
        }
        if (s.maxPerHost != appliedMaxPerHost) {
            curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, s.maxPerHost);
            appliedMaxPerHost = s.maxPerHost;
        }
        // Done before begin, so the first requests already carry the stored cookies.
        if (s.cookiesOn && !incoming.empty()) loadCookies(s);
        for (Job* job : incoming) begin(job, s);

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        bool finishedAny = false;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Job* job = nullptr;
            // Gives back the Job pointer that begin stored in the handle.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
            // Copied now, since the message is no longer valid once its handle is removed from
            // multi.
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            running.erase(std::remove(running.begin(), running.end(), job), running.end());
            finish(job, result);
            finishedAny = true;
        }
        // One save per pass covers every transfer that ended in it.
        if (finishedAny && s.cookiesOn) saveCookies(s);
        // Returns on socket activity, on a wakeup or after 1000 ms. A wakeup sent before the poll
        // starts makes it return at once, so a job queued in between does not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by the stop are detached from curl here; stop then frees the jobs and
    // releases their requests.
    for (Job* job : running) {
        curl_multi_remove_handle(multi, job->easy);
        curl_easy_cleanup(job->easy);
        curl_slist_free_all(job->headerList);
        leftovers.push_back(job);
    }
    running.clear();
    removeCaBundle();
    if (!caFolder.empty()) dropCaFolder(caFolder);
    caFolder.clear();
}

// Every way out passes the job on: rejected ones go through fail, which still delivers a reply,
// and accepted ones stay in running until curl reports them done.
void HttpClient::Impl::begin(Job* job, const Settings& s) {
    if (job->type == HttpRequest::Type::UNKNOWN) {
        log("HttpClient: %s not sent: unknown request method", job->url.c_str());
        fail(job, "unknown request method");
        return;
    }
    // Never for a header that came from a reply or a user, whoever the caller is.
    if (std::string bad = headerWithLineBreak(job->headers); !bad.empty()) {
        log("HttpClient: %s %s not sent: header \"%s\" holds a line break", methodName(job->type), job->url.c_str(),
            bad.c_str());
        fail(job, "header \"" + bad + "\" holds a line break");
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        fail(job, "cannot create a transfer");
        return;
    }
    job->easy = easy;
    // The bounds are fixed per job, so a later change of the settings does not move the limit
    // under a running transfer.
    job->maxReplyBytes = s.maxReplyBytes;
    job->maxDecodedBytes = s.maxDecodedBytes;
    curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job);
    // Keeps curl from using signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job->header);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // The certificate must lead to a trusted CA, and the value 2 below also requires it to match
    // the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Replies are decoded here, only when they say gzip; curl must not touch the body.
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, s.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, s.transferMs);
    // One bundle file and no CA folder, so curl keeps the parsed store for every connection.
    curl_easy_setopt(easy, CURLOPT_CAINFO, caBundleFor(s).c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);

    switch (job->type) {
        case HttpRequest::Type::GET:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::POST:
        case HttpRequest::Type::PUT:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body hold NUL bytes; without it curl would measure the
            // data with strlen.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
            // A null pointer would make curl ask its read callback for data, so an empty body is
            // passed as "".
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.empty() ? "" : job->body.data());
            // PUT is set up as a POST from memory with only the verb replaced.
            if (job->type == HttpRequest::Type::PUT) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            // Setting post fields gives the request a body, so a DELETE without data leaves them
            // unset.
            if (!job->body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(job->body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.data());
            }
            break;
        default:
            break;
    }

    for (const std::string& line : network::curlHeaderLines(job->headers)) {
        job->headerList = curl_slist_append(job->headerList, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headerList);

    if (s.cookiesOn) {
        // Joins the common cookie store, so a cookie set by one reply is available to later
        // requests.
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    }

    CURLMcode added = curl_multi_add_handle(multi, easy);
    if (added != CURLM_OK) {
        curl_easy_cleanup(easy);
        job->easy = nullptr;
        fail(job, curl_multi_strerror(added));
        return;
    }
    running.push_back(job);
}

void HttpClient::Impl::finish(Job* job, CURLcode result) {
    auto* response = new HttpResponse(job->request);
    // The response now holds the reference from send, so the job must not release it again.
    job->request = nullptr;
    response->responseHeader() = std::move(job->header);
    // CURLE_OK means a complete HTTP exchange, whatever the status: a 404 also counts as a success
    // here and carries its code.
    if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &code);
        response->setSucceed(true);
        response->setResponseCode(code);
        std::string encoding = network::lastHeaderValue(response->getResponseHeader(), "Content-Encoding");
        // Codings are compared without regard to case, so "GZIP" is decoded too. Any other value,
        // including a list such as "gzip, br", leaves the body as received.
        std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (encoding == "gzip" || encoding == "x-gzip") {
            std::vector<char> decoded;
            network::GunzipResult decoding = network::gunzip(job->data, decoded, job->maxDecodedBytes);
            if (decoding == network::GunzipResult::Ok) {
                response->responseData() = std::move(decoded);
            } else if (decoding == network::GunzipResult::TooLarge) {
                std::string error = "gzip reply inflates past " + std::to_string(job->maxDecodedBytes) + " bytes";
                log("HttpClient: %s %s: %s (%zu bytes sent)", methodName(job->type), job->url.c_str(), error.c_str(),
                    job->data.size());
                // The earlier success is taken back and the code set to 0, so the callback sees a
                // failed request. No body is handed over in this case.
                response->setSucceed(false);
                response->setResponseCode(0);
                response->setErrorBuffer(error);
            } else {
                log("HttpClient: %s %s: damaged gzip reply (%zu bytes)", methodName(job->type),
                    job->url.c_str(), job->data.size());
                response->setSucceed(false);
                response->setResponseCode(0);
                response->setErrorBuffer("damaged gzip reply");
                // The undecoded bytes are handed over, so the callback can still look at what
                // arrived.
                response->responseData() = std::move(job->data);
            }
        } else {
            response->responseData() = std::move(job->data);
        }
    } else if (job->tooLarge) {
        // Tested before the general case because curl itself reports just a write error, which
        // would hide the real reason.
        std::string error = "reply larger than " + std::to_string(job->maxReplyBytes) + " bytes";
        log("HttpClient: %s %s failed: %s", methodName(job->type), job->url.c_str(), error.c_str());
        response->setSucceed(false);
        response->setResponseCode(0);
        response->setErrorBuffer(error);
    } else {
        // curl does not fill the buffer for every error, so the general text for the code stands
        // in when it is empty.
        std::string error = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(result);
        log("HttpClient: %s %s failed: %s", methodName(job->type), job->url.c_str(), error.c_str());
        response->setSucceed(false);
        response->setResponseCode(0);
        response->setErrorBuffer(error);
        // Whatever part of the body came before the failure is kept.
        response->responseData() = std::move(job->data);
    }
    curl_easy_cleanup(job->easy);
    curl_slist_free_all(job->headerList);
    post(job, response);
}

// Used for jobs that never entered running; the reply takes the same way to the main thread as a
// finished one.
void HttpClient::Impl::fail(Job* job, const std::string& error) {
    auto* response = new HttpResponse(job->request);
    job->request = nullptr;
    response->setSucceed(false);
    response->setErrorBuffer(error);
    post(job, response);
}

void HttpClient::Impl::post(Job* job, HttpResponse* response) {
    // The request already belongs to the response, so nothing of the job is needed any more.
    delete job;
    // The task captures copies and not `this`, because it may run after the Impl is gone; client
    // is used only once alive has been checked.
    std::shared_ptr<Shared> state = shared;
    HttpClient* client = owner;
    {
        std::lock_guard<std::mutex> lock(state->handedOverMutex);
        // Registered before the task is queued, or the task could run first, find no entry and
        // leave the response to nobody.
        state->handedOver.insert(response);
    }
    MainThreadQueue::instance().post([state, client, response] {
        if (!state->take(response)) return;  // freed by the client's stop
        if (!state->alive) {
            response->release();
            return;
        }
        HttpRequest* request = response->getHttpRequest();
        // A request that had a target which is now gone gets no callback, but its response is
        // still released and counted off.
        bool targetAlive = !request->hasTarget() || request->getTarget() != nullptr;
        HttpResponseCallback callback = request->getResponseCallback();
        if (targetAlive && callback) callback(client, response);
        response->release();
        // Lowered after the callback, so a request sent from inside it is counted first and
        // pending does not touch 0 in between.
        --state->pending;
    });
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Lowered only once the task is queued, so when waitIdle sees 0 the replies are already
        // waiting in the main thread's queue.
        --inFlight;
    }
    idle.notify_all();
}

void HttpClient::Impl::loadCookies(const Settings& s) {
    if (s.cookieDirectory.empty()) return;
    std::string path = (std::filesystem::path(s.cookieDirectory) / kCookieFileName).string();
    if (path == loadedCookiePath) return;
    // Remembered even if the read fails, so a missing file is not tried again before each batch of
    // requests.
    loadedCookiePath = path;
    bool ok = false;
    std::string text = readWholeFile(path, &ok);
    if (!ok) return;  // no file yet
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A line starting with "#HttpOnly_" is a real cookie in this format, although it looks
        // like a comment.
        if (line[0] == '#' && line.rfind("#HttpOnly_", 0) != 0) continue;
        // A cookie line has seven fields, hence six tabs.
        if (std::count(line.begin(), line.end(), '\t') != 6) {
            log("HttpClient: skipping a damaged line of the cookie file %s", path.c_str());
            continue;
        }
        curl_easy_setopt(cookieHandle, CURLOPT_COOKIELIST, line.c_str());
    }
    // Taken back from curl and not from the file, so saveCookies later compares two texts in the
    // same form.
    savedCookies = cookieText();
}

std::string HttpClient::Impl::cookieText() {
    std::string text = "# Netscape HTTP Cookie File\n";
    curl_slist* list = nullptr;
    // If curl cannot list the cookies, the result is just the heading line.
    if (curl_easy_getinfo(cookieHandle, CURLINFO_COOKIELIST, &list) != CURLE_OK) return text;
    for (curl_slist* item = list; item; item = item->next) {
        text += item->data;
        text += '\n';
    }
    curl_slist_free_all(list);
    return text;
}

void HttpClient::Impl::saveCookies(const Settings& s) {
    if (s.cookieDirectory.empty()) return;
    std::string text = cookieText();
    if (text == savedCookies) return;
    std::string path = (std::filesystem::path(s.cookieDirectory) / kCookieFileName).string();
    if (!writeFileAtomically(path, text)) {
        log("HttpClient: cannot write the cookie file %s", path.c_str());
        return;
    }
    // Set only after a successful write, so a failed one is tried again when the next transfer
    // finishes.
    savedCookies = text;
}

std::string HttpClient::Impl::caBundleFor(const Settings& s) {
    if (s.extraCaFile.empty()) return systemBundlePath;
    // A source that failed before is remembered with an empty caBundle, so it is neither read nor
    // logged again for every request. The check is by path, so a file changed in place is not
    // noticed.
    if (caBundleSource == s.extraCaFile) return caBundle.empty() ? systemBundlePath : caBundle;
    removeCaBundle();
    caBundleSource = s.extraCaFile;
    bool ok = false;
    std::string extra = readWholeFile(s.extraCaFile, &ok);
    if (!ok || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        log("HttpClient: extra CA file %s is missing or holds no certificate; using the system bundle",
            s.extraCaFile.c_str());
        return systemBundlePath;
    }
    std::string bundle = readWholeFile(systemBundlePath, &ok);
    // An unreadable system bundle does not stop the merge; the result then holds the extra
    // certificates alone.
    if (!ok) log("HttpClient: system CA bundle %s cannot be read", systemBundlePath.c_str());
    // Without the line break the last line of the system bundle and the first line of the extra
    // file could run together.
    if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
    bundle += extra;
    // A new name for every bundle: curl's store cache is keyed by the file name.
    if (caFolder.empty()) caFolder = makePrivateFolder("kids-http-ca-");
    if (caFolder.empty()) return systemBundlePath;
    // The first bundle is bundle-1.pem, the next bundle-2.pem.
    std::string path = caFolder + "/bundle-" + std::to_string(++caBundleSerial) + ".pem";
    if (!writePrivateFile(path, bundle, true)) {
        log("HttpClient: cannot write the CA bundle %s; using the system bundle", path.c_str());
        return systemBundlePath;
    }
    caBundle = path;
    return caBundle;
}

void HttpClient::Impl::removeCaBundle() {
    if (caBundle.empty()) return;
    std::error_code error;
    std::filesystem::remove(caBundle, error);
    // The source path stays as it is, so a caller that wants a rebuild has to set it, as
    // caBundleFor does.
    caBundle.clear();
}

HttpClient::HttpClient() : _impl(new Impl) {
    _impl->owner = this;
    _impl->start();
    // Requests whose reply has not been handed over are work the frames wait for.
    std::shared_ptr<Shared> shared = _impl->shared;
    // Reports 0 once the client has stopped, since dropped replies never lower pending. Capturing
    // Shared and not the client keeps the source usable while the client is being destroyed.
    _workSource = WorkInFlight::addSource([shared] { return shared->alive ? shared->pending.load() : 0; });
}

HttpClient::~HttpClient() {
    // The source goes first, so the frame code no longer asks about a client that is shutting
    // down.
    WorkInFlight::removeSource(_workSource);
    _impl->stop();
    delete _impl;
}

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        // The pointer is taken out under the lock and deleted outside it, because the destructor
        // waits for the network thread and would hold up getInstance meanwhile.
        std::swap(instance, s_instance);
    }
    delete instance;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Keeps the request alive until its response is released, or until stop gives the reference
    // back.
    request->retain();
    auto* job = new Job;
    job->request = request;
    // The fields are copied on the calling thread, so changes the caller makes to the request
    // after send do not reach the transfer.
    job->url = request->getUrl();
    job->type = request->getRequestType();
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    // Raised before the job is queued, so a fast reply cannot lower the count first.
    ++_impl->shared->pending;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->inbox.push_back(job);
        ++_impl->inFlight;
    }
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::enableCookies() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->settings.cookiesOn = true;
}

bool HttpClient::cookiesEnabled() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->settings.cookiesOn;
}

void HttpClient::setCookieDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->settings.cookieDirectory = directory;
}

std::string HttpClient::getCookieFilePath() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Empty when no directory is set; otherwise the path is returned whether or not the file
    // exists yet.
    if (_impl->settings.cookieDirectory.empty()) return {};
    return (std::filesystem::path(_impl->settings.cookieDirectory) / kCookieFileName).string();
}

void HttpClient::setExtraCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->settings.extraCaFile = path;
}

std::string HttpClient::getExtraCaFile() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->settings.extraCaFile;
}

void HttpClient::setConnectTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // At least 1 ms, because curl reads 0 as its own default connect timeout.
    _impl->settings.connectMs = std::max<long>(1, static_cast<long>(timeout.count()));
}

void HttpClient::setTransferTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // At least 1 ms, because 0 would mean no time limit to curl.
    _impl->settings.transferMs = std::max<long>(1, static_cast<long>(timeout.count()));
}

std::chrono::milliseconds HttpClient::getConnectTimeout() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return std::chrono::milliseconds(_impl->settings.connectMs);
}

std::chrono::milliseconds HttpClient::getTransferTimeout() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return std::chrono::milliseconds(_impl->settings.transferMs);
}

void HttpClient::setMaxConnectionsPerHost(int count) {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        // A negative count becomes 0, which removes the limit.
        _impl->settings.maxPerHost = std::max(0, count);
    }
    // The limit belongs to the multi handle and not to a transfer, so the thread is woken to apply
    // it now.
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::setMaxReplyBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->settings.maxReplyBytes = bytes;
}

void HttpClient::setMaxDecodedBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->settings.maxDecodedBytes = bytes;
}

std::size_t HttpClient::getMaxReplyBytes() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->settings.maxReplyBytes;
}

std::size_t HttpClient::getMaxDecodedBytes() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->settings.maxDecodedBytes;
}

std::size_t HttpClient::pendingCount() const { return _impl->shared->pending; }

// Waits for the network side only: true means the replies are queued, not that their callbacks
// have run. False means the time ran out.
bool HttpClient::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    return _impl->idle.wait_for(lock, timeout, [this] { return _impl->inFlight == 0; });
}

bool HttpClient::settle(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Callbacks run here, on the calling thread. This comes before the deadline check, so a
        // timeout of 0 still delivers what is already queued.
        MainThreadQueue::instance().runPending();
        if (pendingCount() == 0) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Waits at most 20 ms at a time, or less near the deadline (with 5 ms left, 5), so queued
        // replies are run soon even while other transfers go on.
        auto slice = std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(20));
        waitIdle(std::chrono::duration_cast<std::chrono::milliseconds>(slice));
    }
}

}  // namespace engine
