/*
 * Answers file requests from disk and builds the JSON reply that names a month's zip and its MD5.
 * servePackageFile settles the path, the size and the range first, then hands httplib a
 * BodySender, which httplib calls repeatedly for the body after the function has returned.
 * Progress through the body therefore lives in state shared by the sender's copies, and the stop
 * flag is polled during waits and before each read. packageInfo stands apart from the streaming:
 * it maps a code to a zip name and takes the digest from a side file or from the zip itself.
 */
#include "PackageHost.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace devserver {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// The file under root that the request path names, or "" when it leaves root or is no file.
fs::path fileUnder(const fs::path& root, const std::string& path) {
    if (path.empty() || path[0] != '/') return {};
    fs::path relative = fs::path(path.substr(1)).lexically_normal();
    // A path such as "//etc/x" is still absolute after its first slash is removed, and joining it
    // would replace root altogether.
    if (relative.empty() || relative.is_absolute()) return {};
    // Normalising has already folded inner steps, so "/a/../x" arrives as "x" and passes, while
    // "/a/../../x" arrives as "../x" and is refused.
    for (const fs::path& part : relative) {
        if (part == "..") return {};
    }
    std::error_code error;
    fs::path full = root / relative;
    if (!fs::is_regular_file(full, error)) return {};
    return full;
}

// Sleeps until the time or the stop, in short slices.
void waitUntil(std::chrono::steady_clock::time_point until, const std::atomic<bool>& stopping) {
    while (!stopping && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Sends the body part by part and applies the script's stall, cut and pace.
struct BodySender {
    std::shared_ptr<std::ifstream> in;
    std::shared_ptr<const ReplyScript> script;
    const std::atomic<bool>* stopping = nullptr;
    // The counters sit behind shared pointers because httplib holds the sender in a copyable
    // std::function and the call operator is const; copies must keep counting together.
    std::shared_ptr<long long> sent = std::make_shared<long long>(0);
    std::shared_ptr<bool> stalled = std::make_shared<bool>(false);
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    bool operator()(std::size_t offset, std::size_t length, httplib::DataSink& sink) const {
        const ReplyScript* s = script.get();
        std::size_t count = std::min(length, kChunk);
        if (s && s->stallAfterBytes >= 0 && !*stalled) {
            // Counts the bytes sent in this reply, not the file offset. With a stall at 300000,
            // the calls send 262144 and then 37856 bytes, and the third waits once before sending
            // on.
            long long left = s->stallAfterBytes - *sent;
            if (left <= 0) {
                *stalled = true;
                waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(s->stallMs), *stopping);
            } else {
                count = std::min<std::size_t>(count, static_cast<std::size_t>(left));
            }
        }
        // Shortens the last part so that the body ends exactly at the cut; a cut at 0 sends no
        // body bytes.
        if (s && s->cutAfterBytes >= 0) {
            long long left = s->cutAfterBytes - *sent;
            if (left <= 0) return false;  // httplib closes the connection mid-body
            count = std::min<std::size_t>(count, static_cast<std::size_t>(left));
        }
        if (s && s->bytesPerSecond > 0) {
            // Parts hold a twentieth of a second: at 100000 bytes per second that is 5000 bytes,
            // with the second part due 50 ms after the start. The minimum of 1 keeps rates below
            // 20 from giving an empty part. Time spent in a stall counts as elapsed, so later
            // parts go out unpaced until they catch up.
            count = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1LL, s->bytesPerSecond / 20)));
            auto due = start + std::chrono::microseconds(*sent * 1000000 / s->bytesPerSecond);
            waitUntil(due, *stopping);
        }
        if (*stopping) return false;
        std::vector<char> buffer(count);
        // A read that hit the end leaves the fail bit set, and seekg would then do nothing.
        in->clear();
        in->seekg(static_cast<std::streamoff>(offset));
        in->read(buffer.data(), static_cast<std::streamsize>(count));
        std::size_t got = static_cast<std::size_t>(in->gcount());
        if (got == 0) return false;
        *sent += static_cast<long long>(got);
        return sink.write(buffer.data(), got);
    }
};

}  // namespace

bool servePackageFile(const fs::path& root, const httplib::Request& req, httplib::Response& res,
                      std::shared_ptr<const ReplyScript> script, const std::atomic<bool>& stopping) {
    if (req.method != "GET" && req.method != "HEAD") return false;
    fs::path file = fileUnder(root, req.path);
    if (file.empty()) return false;
    std::error_code error;
    auto size = static_cast<long long>(fs::file_size(file, error));
    if (error) return false;
    // For a 1000-byte file, "bytes=1000-" is refused and "bytes=999-" is served. httplib marks a
    // suffix range with a negative first, so the second test catches "bytes=-0".
    if (req.ranges.size() == 1) {
        long long first = req.ranges[0].first;
        if (first >= size || (first < 0 && req.ranges[0].second == 0)) {
            // Nothing of the file lies in the range asked for.
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            return true;
        }
    }
    res.set_header("Accept-Ranges", "bytes");
    // Reports the size of the whole file; the script has no effect here.
    if (req.method == "HEAD") {
        res.set_header("Content-Length", std::to_string(size));
        res.set_header("Content-Type", "application/zip");
        res.status = 200;
        return true;
    }
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!*in) {
        res.status = 500;
        return true;
    }
    BodySender sender;
    sender.in = in;
    sender.script = std::move(script);
    // Only the address is kept, so the flag must outlive the streaming of the reply.
    sender.stopping = &stopping;
    // httplib applies a single range to the provider itself and answers 206 with its Content-Range.
    res.set_content_provider(static_cast<std::size_t>(size), "application/zip", sender);
    return true;
}

std::string monthOfCode(const std::string& code) {
    static const char* kMonths[12] = {"September", "October", "November", "December", "January", "February",
                                      "March",     "April",   "May",      "June",     "July",    "August"};
    static const char* kCodes[12] = {"201709", "201710", "201711", "201712", "201801", "201802",
                                     "201803", "201804", "201805", "201806", "201807", "201808"};
    // The two tables are matched by index, so their order must stay the same: "201801" is at 4 in
    // both and gives "January".
    for (int i = 0; i < 12; ++i) {
        if (code == kCodes[i]) return kMonths[i];
    }
    return {};
}

std::string fileMd5(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and ends the loop, yet its bytes still have to be
        // hashed.
        if (in.gcount() > 0) EVP_DigestUpdate(context, buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first and zeros are kept, so byte 10 becomes "0a".
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

void packageInfo(const fs::path& filesDir, const std::string& code, httplib::Response& res) {
    std::string month = monthOfCode(code);
    fs::path zip = filesDir / "file" / "step" / "package" / (month + ".zip");
    std::error_code error;
    // The month is tested too, since an unknown code would otherwise look for a file named ".zip".
    if (month.empty() || !fs::is_regular_file(zip, error)) {
        res.status = 404;
        res.set_content("{\"error\":\"not_found\",\"error_description\":\"No package for " + code + "\"}",
                        "application/json");
        return;
    }
    // A digest file beside the zip announces its text instead (a package whose digest is wrong).
    fs::path announced = zip;
    // Appends to the name itself, giving "January.zip.md5", where /= would look inside the zip as
    // if it were a folder.
    announced += ".md5";
    std::string digest;
    if (fs::is_regular_file(announced, error)) {
        std::ifstream in(announced);
        std::getline(in, digest);
    } else {
        // Hashes the whole zip again on each request, so a replaced file is announced with its new
        // digest.
        digest = fileMd5(zip);
    }
    res.set_content("{\"month\":\"" + month + "\",\"md5Code\":\"" + digest + "\"}", "application/json");
}

}  // namespace devserver
