/*
 * Reads whole files, clears away leftovers of interrupted saves, and keeps an append-only journal
 * beside a queue file. Control follows the fingerprint: append writes it into the header of a new
 * journal, and merge replays the lines only when the header equals the one made from the
 * fingerprint it is given. The caller therefore has to pass the fingerprint of the very queue
 * bytes its events were loaded from. Lines are replayed in file order, because a drop refers to
 * the array as the lines before it left it.
 */
#include "Utilities/UserFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace userfiles {

namespace {

// The journal's files are private like the documents they extend.
constexpr mode_t kPrivateMode = 0600;
constexpr const char* kJournalMagic = "kids-events 1";

// The longest header is 13 + 1 + 20 + 1 + 8 + 1 = 44 characters plus the terminator, so 64 bytes
// hold it. Both append and merge build it here, so a change of format makes merge ignore the
// journals already on disk.
std::string header(const Fingerprint& base) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %" PRIu64 " %08" PRIx32 "\n", kJournalMagic, base.size, base.crc);
    return line;
}

// A record line is a JSON object and starts with a brace, so it cannot be mistaken for a drop.
constexpr const char* kDropPrefix = "drop ";

// The count of a drop line ("drop N"), 0 when the line is no drop.
int dropCount(std::string_view line) {
    std::string_view prefix = kDropPrefix;
    if (line.size() <= prefix.size() || line.substr(0, prefix.size()) != prefix) return 0;
    int count = 0;
    for (char c : line.substr(prefix.size())) {
        // The limit is tested before the multiplication: a count of 100000000 may still take one
        // digit and reach 1000000009, which fits an int, and a further digit gives 0.
        if (c < '0' || c > '9' || count > 100000000) return 0;
        count = count * 10 + (c - '0');
    }
    return count;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped. On
        // failure errno is left for the caller's log line.
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ReadResult readWhole(const std::string& path, std::string& text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        engine::log("cannot read %s: %s", path.c_str(), std::strerror(errno));
        return ReadResult::Unreadable;
    }
    struct stat info {};
    // Opening a folder for reading succeeds, so the kind is checked here, before any read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        engine::log("cannot read %s: not a regular file", path.c_str());
        ::close(fd);
        return ReadResult::Unreadable;
    }
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // has grown since is still read to its end.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            engine::log("cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            text.clear();
            return ReadResult::Unreadable;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

void removeInterruptedSaves(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    // For "data/a.json" the folder is "data" and the prefix "a.json.tmp-". The suffix keeps the
    // document itself from matching.
    std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-";
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    while (dirent* entry = ::readdir(folder)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        std::string leftover = dir + "/" + entry->d_name;
        if (::unlink(leftover.c_str()) == 0)
            engine::log("removed %s, left by an interrupted save", leftover.c_str());
    }
    ::closedir(folder);
}

std::string excerpt(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + "... (" + std::to_string(text.size() - limit) + " bytes more)";
}

Fingerprint fingerprintOf(const std::string& bytes) {
    Fingerprint print;
    print.size = bytes.size();
    // The first call only yields the start value. The crc32_z form takes a size_t length, so large
    // inputs are not cut to 32 bits.
    uLong crc = ::crc32_z(0L, Z_NULL, 0);
    crc = ::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    print.crc = static_cast<uint32_t>(crc);
    return print;
}

namespace journal {

std::string pathFor(const std::string& queuePath) {
    return queuePath + ".journal";
}

int merge(const std::string& queuePath, const Fingerprint& base, rapidjson::Document& events) {
    std::string path = pathFor(queuePath);
    std::string text;
    if (readWhole(path, text) != ReadResult::Read || text.empty()) return 0;
    std::size_t end = text.find('\n');
    // The comparison includes the line end, so a header cut short never matches.
    if (end == std::string::npos || text.compare(0, end + 1, header(base)) != 0) {
        engine::log("%s belongs to an earlier event file; ignored", path.c_str());
        return 0;
    }
    // Runs only once the header has matched, so an ignored journal leaves the events as they were.
    if (!events.IsArray()) events.SetArray();
    int added = 0;
    for (std::size_t begin = end + 1; begin < text.size(); begin = end + 1) {
        end = text.find('\n', begin);
        if (end == std::string::npos) {
            engine::log("%s ends in a record cut short (%zu bytes); left out", path.c_str(), text.size() - begin);
            break;
        }
        // With a queue of [A, B] and the lines C, "drop 2", D, the result is [C, D] and 3 lines
        // applied.
        int dropped = dropCount(std::string_view(text).substr(begin, end - begin));
        if (dropped > 0) {
            // A drop larger than the array empties it instead of erasing past its end.
            rapidjson::SizeType n =
                std::min<rapidjson::SizeType>(static_cast<rapidjson::SizeType>(dropped), events.Size());
            // RapidJSON wants a range of at least one element.
            if (n > 0) events.Erase(events.Begin(), events.Begin() + n);
            ++added;
            continue;
        }
        rapidjson::Document record;
        userdoc::ParseFailure failure;
        if (!userdoc::parseDocument(text.substr(begin, end - begin), rapidjson::kObjectType, record, failure)) {
            engine::log("%s holds a damaged record (%s); left out", path.c_str(), failure.reason.c_str());
            continue;
        }
        // The record's own allocator dies with this pass of the loop, so the value is copied into
        // the memory of the events.
        events.PushBack(rapidjson::Value(record, events.GetAllocator()), events.GetAllocator());
        ++added;
    }
    return added;
}

// The record must not contain a raw line end, since merge splits on it. The header of a journal
// that already has content is not compared with `base`, so an outdated journal has to be removed
// before the first append for new queue bytes.
bool append(const std::string& queuePath, const Fingerprint& base, const std::string& record) {
    std::string path = pathFor(queuePath);
    if (engine::FileUtils::getInstance()->isWriteFailureForTesting()) {
        engine::log("cannot append to %s (write failure switch is on)", path.c_str());
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kPrivateMode);
    if (fd < 0) {
        engine::log("cannot append to %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    // One write for the line (and the header of a new journal), so that a crash leaves at most
    // a line cut short at the end.
    bool created = ok && info.st_size == 0;
    std::string bytes = created ? header(base) : std::string();
    bytes.reserve(bytes.size() + record.size() + 1);
    bytes += record;
    bytes += '\n';
    // The sync comes before success is reported; each step runs only if the one before it worked.
    ok = ok && writeAll(fd, bytes.data(), bytes.size()) && ::fdatasync(fd) == 0;
    // Saved first, because close may overwrite errno.
    int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) engine::log("cannot append to %s: %s", path.c_str(), std::strerror(savedErrno));
    // A new journal's name is in the folder: synced, so that a power cut keeps the lines synced.
    if (ok && created) engine::FileUtils::getInstance()->syncDirectoryOf(path);
    return ok;
}

// The count must be positive: merge does not take "drop 0" or a negative number for a drop.
bool appendDrop(const std::string& queuePath, const Fingerprint& base, int count) {
    return append(queuePath, base, kDropPrefix + std::to_string(count));
}

bool remove(const std::string& queuePath) {
    std::string path = pathFor(queuePath);
    // A journal that was never there counts as removed, so the call can be repeated.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    engine::log("cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace journal

}  // namespace userfiles
