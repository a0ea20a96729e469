/*
 * Finds files through an ordered list of search directories and reads, writes, moves and deletes
 * files and folders. Readers resolve names through fullPathForFilename, which caches its answers;
 * writers and removers take the path as given and clear that cache. Writes funnel into writeBytes,
 * which fills a temporary file and renames it over the target. One non-recursive mutex guards the
 * state, so a method must release it before calling another that locks.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// Unset, empty or relative values fall through to the next choice. With XDG_DATA_HOME unset and
// HOME at /home/u the result is /home/u/.local/share/kids-learning/. Nothing is created on disk
// here.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return withSlash(xdg) + "kids-learning/";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return withSlash(home) + ".local/share/kids-learning/";
    }
    return "/tmp/kids-learning/";
}

std::string currentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("./") : withSlash(cwd.string());
}

enum class Kind { NONE, FILE, DIRECTORY, OTHER };

// Follows symbolic links, so a link counts as what it points to. NONE covers every stat failure,
// not just a missing path.
Kind kindOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return Kind::NONE;
    if (S_ISREG(st.st_mode)) return Kind::FILE;
    if (S_ISDIR(st.st_mode)) return Kind::DIRECTORY;
    return Kind::OTHER;
}

// Reads a whole regular file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    // The size is only a hint that saves reallocations; the loop reads until read returns 0, even
    // if the file grows meanwhile.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

std::atomic<unsigned> gTempCounter{0};

}  // namespace

// Holds the lookup state. FileUtils methods lock the mutex before touching it, and the helpers
// below expect it to be held already. After a change to entries, rebuild must run so that resolved
// lists the same directories in the same order.
struct FileUtils::Impl {
    mutable std::mutex mutex;
    struct Entry {
        // Kept so that a relative path can follow a new resource root: "res" is "/game/res/" under
        // "/game/" and becomes "/mod/res/" under "/mod/".
        std::string given;     // as passed in
        std::string resolved;  // full, ending in "/"
    };
    std::vector<Entry> entries;
    std::vector<std::string> resolved;
    std::string resourceRoot = currentDirectory();
    std::string writablePath = defaultWritablePath();
    // Maps a relative name to the full path found for it. Misses are not stored, so the next
    // lookup searches again.
    mutable std::unordered_map<std::string, std::string> fullPathCache;
    bool failWrites = false;
    std::function<void(const std::string&)> syncObserver;
    bool recording = false;
    mutable std::vector<std::string> found;
    mutable std::unordered_set<std::string> foundSet;

    // Notes a file found by a lookup while recording. Called with the mutex held.
    void noteFound(const std::string& full) const {
        if (recording && foundSet.insert(full).second) found.push_back(full);
    }

    std::string resolve(const std::string& path) const {
        if (!path.empty() && path.front() == '/') return withSlash(path);
        return withSlash(resourceRoot + path);
    }
    // A changed list can change which file a name means, so the cached answers go too.
    void rebuild() {
        resolved.clear();
        for (const Entry& e : entries) resolved.push_back(e.resolved);
        fullPathCache.clear();
    }
    // Search list to use now: the resolved paths, or the resource root when there are none.
    std::vector<std::string> lookupList() const {
        if (resolved.empty()) return {resourceRoot};
        return resolved;
    }
};

namespace {
std::mutex gInstanceMutex;
FileUtils* gInstance = nullptr;
}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) gInstance = new FileUtils();
    return gInstance;
}

// Pointers handed out earlier dangle after this. The next getInstance builds a new object with
// default paths and an empty search list.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

FileUtils::FileUtils() : _impl(new Impl) {}
FileUtils::~FileUtils() { delete _impl; }

// Duplicates are judged by resolved path and the first one wins: with root "/game/", "res" and
// "/game/res/" both resolve to "/game/res/", so one entry remains.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->entries.clear();
    for (const std::string& p : paths) {
        std::string full = _impl->resolve(p);
        bool present = false;
        for (const auto& e : _impl->entries) present = present || e.resolved == full;
        if (!present) _impl->entries.push_back({p, full});
    }
    _impl->rebuild();
}

// A path already listed moves to the front when front is true and otherwise keeps its place; no
// second entry is added.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    std::string full = _impl->resolve(path);
    auto& entries = _impl->entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Impl::Entry& e) { return e.resolved == full; });
    if (it != entries.end()) {
        if (!front) return;
        entries.erase(it);
    }
    if (front) {
        entries.insert(entries.begin(), {path, full});
    } else {
        entries.push_back({path, full});
    }
    _impl->rebuild();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->resolved;
}

void FileUtils::setResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    std::string base = root.empty() ? currentDirectory() : root;
    if (base.front() != '/') base = currentDirectory() + base;
    _impl->resourceRoot = withSlash(base);
    // Works from given, so absolute entries stay put while relative ones move to the new root, in
    // unchanged order.
    for (auto& e : _impl->entries) e.resolved = _impl->resolve(e.given);
    _impl->rebuild();
}

const std::string& FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->resourceRoot;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->writablePath = path.empty() ? defaultWritablePath() : withSlash(path);
    _impl->fullPathCache.clear();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path.front() == '/'; }

// Returns the first file or directory that matches in search order, or an empty string. Absolute
// paths come back unchanged whether or not they exist, so callers must still handle a missing
// file.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (_impl->recording && kindOf(filename) == Kind::FILE) _impl->noteFound(filename);
        return filename;
    }
    std::vector<std::string> list;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        auto it = _impl->fullPathCache.find(filename);
        if (it != _impl->fullPathCache.end()) {
            // One stat keeps a hit honest when the file went away behind our back.
            Kind kind = kindOf(it->second);
            if (kind != Kind::NONE) {
                if (kind == Kind::FILE) _impl->noteFound(it->second);
                return it->second;
            }
            _impl->fullPathCache.erase(it);
        }
        // Works on a copy so that the file system checks below run without holding the mutex.
        list = _impl->lookupList();
    }
    for (const std::string& dir : list) {
        std::string candidate = dir + filename;
        Kind kind = kindOf(candidate);
        if (kind == Kind::FILE || kind == Kind::DIRECTORY) {
            std::lock_guard<std::mutex> lock(_impl->mutex);
            _impl->fullPathCache[filename] = candidate;
            if (kind == Kind::FILE) _impl->noteFound(candidate);
            return candidate;
        }
    }
    return "";
}

// Switching off drops the collected list, so getFoundFiles must be called first. Switching on
// again keeps what was collected.
void FileUtils::setRecordingFoundFiles(bool on) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->recording = on;
    if (!on) {
        _impl->found.clear();
        _impl->foundSet.clear();
    }
}

std::vector<std::string> FileUtils::getFoundFiles() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename)) return kindOf(filename) == Kind::FILE;
    std::vector<std::string> list;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        list = _impl->lookupList();
    }
    for (const std::string& dir : list) {
        if (kindOf(dir + filename) == Kind::FILE) return true;
    }
    return false;
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    // Without this check an empty name would match any search directory that exists.
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return kindOf(dirPath) == Kind::DIRECTORY;
    std::vector<std::string> list;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        list = _impl->lookupList();
    }
    for (const std::string& dir : list) {
        if (kindOf(dir + dirPath) == Kind::DIRECTORY) return true;
    }
    return false;
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    if (dirPath.empty()) return false;
    std::error_code ec;
    // The return value cannot decide success, being false when the directory already existed. The
    // kindOf check below does, and ec only supplies the log text.
    fs::create_directories(dirPath, ec);
    purgeCachedEntries();
    if (kindOf(dirPath) == Kind::DIRECTORY) return true;
    log("FileUtils: cannot create directory \"%s\": %s", dirPath.c_str(), ec ? ec.message().c_str() : "not a directory");
    return false;
}

// Refuses directories, including links to them. For other links, unlink removes the link and not
// its target.
bool FileUtils::removeFile(const std::string& filePath) {
    purgeCachedEntries();
    if (kindOf(filePath) == Kind::DIRECTORY) return false;
    return ::unlink(filePath.c_str()) == 0;
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    purgeCachedEntries();
    if (dirPath.empty()) return false;
    Kind kind = kindOf(dirPath);
    if (kind == Kind::NONE) return true;
    if (kind != Kind::DIRECTORY) return false;
    std::error_code ec;
    fs::remove_all(dirPath, ec);
    purgeCachedEntries();
    if (kindOf(dirPath) == Kind::NONE) return true;
    log("FileUtils: cannot remove directory \"%s\": %s", dirPath.c_str(), ec ? ec.message().c_str() : "still there");
    return false;
}

// Takes both paths as given, without the search list. An existing file at newPath is replaced; a
// move across file systems fails.
bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    purgeCachedEntries();
    if (std::rename(oldPath.c_str(), newPath.c_str()) == 0) return true;
    log("FileUtils: cannot rename \"%s\" to \"%s\": %s", oldPath.c_str(), newPath.c_str(), std::strerror(errno));
    return false;
}

// Gives -1 for anything but an existing regular file, so 0 means an empty file.
long long FileUtils::getFileSize(const std::string& filePath) const {
    std::string full = fullPathForFilename(filePath);
    struct stat st {};
    if (full.empty() || ::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

// An empty result can mean an empty, missing or unreadable file. A path that cannot be found is
// not logged.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return "";
    std::string data;
    if (!readWholeFile(full, data)) {
        // Saved first because the stat inside kindOf may overwrite errno.
        int error = errno;
        Kind kind = kindOf(full);
        if (kind == Kind::FILE)
            log("FileUtils: cannot read \"%s\": %s", full.c_str(), std::strerror(error));
        else if (kind != Kind::NONE)
            log("FileUtils: cannot read \"%s\": not a regular file", full.c_str());
        return "";
    }
    return data;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string data = getStringFromFile(filename);
    return std::vector<uint8_t>(data.begin(), data.end());
}

// Writes to a temporary file and renames it over the target, so readers see the old content or the
// new, not a mix. The folder must already exist. A negative permissions value leaves the mode to
// the umask. Call it without the mutex held.
bool FileUtils::writeBytes(const void* data, std::size_t size, const std::string& fullPath, int permissions,
                           bool sync) {
    if (isWriteFailureForTesting()) {
        log("FileUtils: write of \"%s\" failed (write failure switch is on)", fullPath.c_str());
        return false;
    }
    if (fullPath.empty() || fullPath.back() == '/') {
        log("FileUtils: cannot write \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    // Sits beside the target because rename cannot cross file systems. For "/data/a.txt", process
    // 812 and counter 3 give "/data/a.txt.tmp-812-3".
    std::string temp = fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions < 0 ? 0666 : permissions);
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    // The umask cuts the mode given to open: 0666 under umask 022 creates 0644. fchmod then sets
    // the exact bits asked for.
    if (permissions >= 0 && ::fchmod(fd, static_cast<mode_t>(permissions)) != 0) ok = false;
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (ok && done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else if (n == 0) {
            // No progress and no error: a full disk that does not say so.
            errno = ENOSPC;
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // The data must reach the disk before the rename, or a power cut could leave the target name
    // on incomplete content.
    if (ok && sync && ::fsync(fd) != 0) ok = false;
    // The close and unlink below may change errno before the log uses it.
    int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("FileUtils: cannot write \"%s\": %s; the previous file is kept", fullPath.c_str(),
            std::strerror(savedErrno));
    }
    purgeCachedEntries();
    // The rename is in the folder: without its sync a power cut may bring the old file back.
    if (ok && sync) syncDirectoryOf(fullPath);
    return ok;
}

bool FileUtils::syncDirectoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // Takes the part before the last slash: "/data/a.txt" gives "/data", "a.txt" gives "." and
    // "/a.txt" gives "/", where the substring would be empty.
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) log("FileUtils: cannot sync the folder \"%s\": %s", folder.c_str(), std::strerror(savedErrno));
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        // Copied out so the observer runs without the mutex and may call back into FileUtils. It
        // runs even when the sync failed.
        observer = _impl->syncObserver;
    }
    if (observer) observer(folder);
    return ok;
}

void FileUtils::setDirectorySyncObserverForTesting(std::function<void(const std::string& folder)> observer) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->syncObserver = std::move(observer);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeBytes(data.data(), data.size(), fullPath, -1);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath, unsigned int permissions) {
    // The mask drops file type bits, so 0100644 becomes 0644, and keeps the value from being
    // negative, which writeBytes would take as no mode given.
    return writeBytes(data.data(), data.size(), fullPath, static_cast<int>(permissions & 07777));
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeBytes(data.data(), data.size(), fullPath, -1);
}

// Skips both the file and the folder sync. The rename still swaps whole files, but a power cut may
// lose the new content.
bool FileUtils::writeDataToFileUnsynced(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeBytes(data.data(), data.size(), fullPath, -1, false);
}

namespace {

// Reads and parses the property list at `full` (found for `filename`), logging what goes wrong;
// empty when it is missing or unreadable, what could be parsed when it is damaged.
template <typename Result, typename Parse>
Result propertyListFromFile(const std::string& filename, const std::string& full, Parse parse) {
    // fullPathForFilename returns absolute paths unchecked, so a non-empty path may still name
    // nothing.
    if (full.empty() || kindOf(full) == Kind::NONE) {
        log("FileUtils: property list \"%s\" not found", filename.c_str());
        return {};
    }
    std::string text;
    if (!readWholeFile(full, text)) {
        log("FileUtils: cannot read property list \"%s\"", full.c_str());
        return {};
    }
    std::string error;
    Result result = parse(text, error);
    if (!error.empty()) log("FileUtils: property list \"%s\" is damaged: %s", full.c_str(), error.c_str());
    return result;
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return propertyListFromFile<ValueMap>(
        filename, fullPathForFilename(filename),
        [](const std::string& text, std::string& error) { return valueMapFromPlistText(text, error); });
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return propertyListFromFile<ValueVector>(
        filename, fullPathForFilename(filename),
        [](const std::string& text, std::string& error) { return valueVectorFromPlistText(text, error); });
}

// ok may be null. It becomes true only when the parser left error empty; the map is returned
// either way, so check ok first.
ValueMap FileUtils::valueMapFromPlistText(const std::string& text, bool* ok) {
    std::string error;
    ValueMap map = valueMapFromPlistText(text, error);
    if (ok) *ok = error.empty();
    return map;
}

ValueVector FileUtils::valueVectorFromPlistText(const std::string& text, bool* ok) {
    std::string error;
    ValueVector list = valueVectorFromPlistText(text, error);
    if (ok) *ok = error.empty();
    return list;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) {
    return writeStringToFile(plistTextFromValueMap(map), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& list, const std::string& fullPath) {
    return writeStringToFile(plistTextFromValueVector(list), fullPath);
}

// Takes the mutex itself, so calling it with the mutex held would deadlock. Until a purge, a
// cached hit hides a new file in an earlier search directory.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->fullPathCache.clear();
}

// While on, writeBytes fails before touching the disk; reads, renames and removals still work.
void FileUtils::setWriteFailureForTesting(bool fail) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->failWrites = fail;
}

bool FileUtils::isWriteFailureForTesting() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->failWrites;
}

}  // namespace engine
