#include "Utilities/ZipUtils.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codec/MD5.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr size_t kMaxEntryName = kZipEntryNameMax;
constexpr size_t kCopyChunk = 64 * 1024;
constexpr size_t kPageSize = 4096;
constexpr size_t kReadChunk = 1 << 20;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

struct ZipCloser {
    void operator()(void* zip) const {
        if (zip) unzClose(zip);
    }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Why an entry name must not be unpacked, or nullptr when its text is harmless. Names come from
// outside, so they may not pick a place: no absolute paths, no parent steps, no Windows forms.
const char* unsafeNameReason(std::string_view name) {
    if (name.empty()) return "empty name";
    if (name.find('\0') != std::string_view::npos) return "NUL byte in name";
    if (name.front() == '/') return "absolute name";
    if (name.find('\\') != std::string_view::npos) return "backslash in name";
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        return "drive letter in name";
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return "\"..\" in name";
        start = end + 1;
    }
    return nullptr;
}

// True when `path` (canonical) is `root` (canonical) or lies under it.
bool isUnder(const std::string& root, const std::string& path) {
    if (root == "/") return true;
    return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// The folders under the output directory, checked once each: an entry's folders are looked at
// (lstat, and a full resolve only for a link) the first time a name goes through them, and
// remembered with the canonical place they stand for. Nothing the unpacking writes is a link,
// so what was checked stays true for the rest of the run.
class OutputTree {
public:
    OutputTree(std::string root, std::string zipItself) : _root(std::move(root)), _zip(std::move(zipItself)) {}

    // Why the entry (its name already passed unsafeNameReason) must not be written, or nullptr.
    // A folder entry checks every part of its name; a file entry its folders, and that it is not
    // the zip itself (a link at its own place is refused when it is opened).
    const char* check(std::string_view name) {
        std::vector<std::string_view> parts = partsOf(name);
        // A name ending in "." stands for its folder, like one ending in "/".
        bool folder = name.back() == '/' || name == "." || name.ends_with("/.");
        size_t folders = folder || parts.empty() ? parts.size() : parts.size() - 1;
        std::string dir = _root;
        std::string key;
        for (size_t i = 0; i < folders; ++i) {
            if (!key.empty()) key += '/';
            key += parts[i];
            auto known = _known.find(key);
            if (known != _known.end()) {
                dir = known->second;
                continue;
            }
            std::string path = (dir == "/" ? "" : dir) + "/" + std::string(parts[i]);
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0) {
                if (errno == ENOENT || errno == ENOTDIR) return nullptr;  // nothing further exists yet
                return "name can not be resolved";
            }
            if (S_ISLNK(st.st_mode)) {
                char resolved[PATH_MAX];
                if (!::realpath(path.c_str(), resolved)) return "name can not be resolved";
                if (!isUnder(_root, resolved)) return "resolves outside the output directory";
                path = resolved;
            } else if (!S_ISDIR(st.st_mode)) {
                return nullptr;  // a file where a folder should be: the write fails on its own
            }
            _known.emplace(key, path);
            dir = std::move(path);
        }
        if (!folder && !parts.empty() && (dir == "/" ? "" : dir) + "/" + std::string(parts.back()) == _zip) {
            return "would overwrite the zip itself";
        }
        return nullptr;
    }

    // After a folder entry was made: every part of its name is now a real folder.
    void madeFolder(std::string_view name) {
        std::string dir = _root;
        std::string key;
        for (std::string_view part : partsOf(name)) {
            if (!key.empty()) key += '/';
            key += part;
            auto known = _known.find(key);
            if (known == _known.end()) {
                known = _known.emplace(key, (dir == "/" ? "" : dir) + "/" + std::string(part)).first;
            }
            dir = known->second;
        }
    }

private:
    // The name's parts without empty and "." ones ("a//./b/" is a, b).
    static std::vector<std::string_view> partsOf(std::string_view name) {
        std::vector<std::string_view> parts;
        size_t start = 0;
        while (start < name.size()) {
            size_t end = name.find('/', start);
            if (end == std::string_view::npos) end = name.size();
            std::string_view part = name.substr(start, end - start);
            if (!part.empty() && part != ".") parts.push_back(part);
            start = end + 1;
        }
        return parts;
    }

    std::string _root;
    std::string _zip;
    std::unordered_map<std::string, std::string> _known;
};

// The folder of replaced files an older unpacker kept while it deleted them; one left by a
// killed run is removed by the next unpacking into that directory.
constexpr const char* kReplacedPrefix = ".unpack-replaced-";

void removeLeftReplacedFiles(const std::string& root) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        if (entry.path().filename().string().rfind(kReplacedPrefix, 0) == 0)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

// Opens the entry's file for writing from its start; `oldSize` is the size it had (0 when new).
// A regular file already there with no other name is written over in place: its inode and
// blocks are kept, and no truncation to zero brings on a flush at close. One with other names
// (a hard link) is unlinked and made anew, so the other name keeps its bytes. A link or a folder
// at the place is left alone and the open fails.
int openDestination(const std::string& path, off_t& oldSize) {
    oldSize = 0;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        oldSize = st.st_size;
        return fd;
    }
    ::close(fd);
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(path.c_str()) != 0) return -1;
    return ::open(path.c_str(), flags, 0666);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// minizip reads the archive from memory (a mapped file or the caller's bytes): no system call
// per header or entry.
struct MemoryStream {
    const uint8_t* data;
    ZPOS64_T size;
    ZPOS64_T pos = 0;
};

voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    return new MemoryStream(*static_cast<const MemoryStream*>(opaque));
}
uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<MemoryStream*>(stream);
    ZPOS64_T n = std::min<ZPOS64_T>(size, m->size - m->pos);
    std::memcpy(buf, m->data + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return static_cast<uLong>(n);
}
uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}
ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream) {
    return static_cast<MemoryStream*>(stream)->pos;
}
long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* m = static_cast<MemoryStream*>(stream);
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->pos : m->size;
    if (offset > m->size - base) return -1;
    m->pos = base + offset;
    return 0;
}
int ZCALLBACK memoryClose(voidpf, voidpf stream) {
    delete static_cast<MemoryStream*>(stream);
    return 0;
}
int ZCALLBACK memoryError(voidpf, voidpf) {
    return 0;
}

unzFile openMemoryZip(MemoryStream& bytes) {
    zlib_filefunc64_def io{memoryOpen, memoryRead, memoryWrite, memoryTell,
                           memorySeek, memoryClose, memoryError, &bytes};
    return unzOpen2_64("zip in memory", &io);
}

// The zip file mapped read-only; empty when it cannot be opened or is empty. Pages come in as
// they are read and the ones the unpacking has gone past are let go, so the process holds a few
// MiB of the zip whatever its size.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                _data = static_cast<const uint8_t*>(p);
                _size = static_cast<size_t>(st.st_size);
                ::madvise(p, _size, MADV_SEQUENTIAL);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (_data) ::munmap(const_cast<uint8_t*>(_data), _size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const uint8_t* data() const { return _data; }
    size_t size() const { return _size; }

    // The bytes before `offset` are not needed again (a later read of them still works).
    void passed(uint64_t offset) {
        if (offset > _size) offset = _size;
        uint64_t upTo = offset / kPageSize * kPageSize;
        if (upTo < _released + kReleaseStep) return;
        ::madvise(const_cast<uint8_t*>(_data) + _released, static_cast<size_t>(upTo - _released),
                  MADV_DONTNEED);
        _released = upTo;
    }

private:
    static constexpr uint64_t kReleaseStep = 4 << 20;
    const uint8_t* _data = nullptr;
    size_t _size = 0;
    uint64_t _released = 0;
};

// Reads one entry encrypted with the traditional PKWARE cipher (APPNOTE 6.1). The system's
// minizip is built without decryption, so the entry is opened raw, decrypted here and inflated
// with zlib; the CRC is checked at the end like minizip does for plain entries.
class EncryptedEntry {
public:
    EncryptedEntry(unzFile zip, const unz_file_info64& info) : _zip(zip), _info(info) {}
    ~EncryptedEntry() {
        if (_inflating) inflateEnd(&_stream);
    }
    EncryptedEntry(const EncryptedEntry&) = delete;
    EncryptedEntry& operator=(const EncryptedEntry&) = delete;

    // Opens the current entry raw and checks the password against the encryption header.
    bool open(const std::string& password) {
        int method = 0, level = 0;
        if (unzOpenCurrentFile2(_zip, &method, &level, 1) != UNZ_OK) return false;
        if (method != 0 && method != Z_DEFLATED) return false;
        _table = get_crc_table();
        _keys[0] = 305419896u;
        _keys[1] = 591751049u;
        _keys[2] = 878082192u;
        for (unsigned char c : password) updateKeys(c);

        uint8_t header[12];
        size_t have = 0;
        while (have < sizeof header) {
            int got = unzReadCurrentFile(_zip, header + have, static_cast<unsigned>(sizeof header - have));
            if (got <= 0) return false;
            have += static_cast<size_t>(got);
        }
        decrypt(header, sizeof header);
        // The last header byte repeats the CRC's high byte, or the time's when sizes follow the data.
        uint8_t check = (_info.flag & 8) ? static_cast<uint8_t>(_info.dosDate >> 8)
                                         : static_cast<uint8_t>(_info.crc >> 24);
        if (header[11] != check) return false;
        if (method == Z_DEFLATED) {
            if (inflateInit2(&_stream, -MAX_WBITS) != Z_OK) return false;
            _inflating = true;
        }
        _raw.resize(64 * 1024);
        return true;
    }

    // Like unzReadCurrentFile: bytes produced, 0 at the end, negative on damage.
    int read(char* out, unsigned size) {
        // Never past the declared size: a stream that goes on is refused at close.
        size = static_cast<unsigned>(std::min<uint64_t>(size, _info.uncompressed_size - _size));
        if (size == 0) return 0;
        int produced = _inflating ? inflateSome(out, size) : readStored(out, size);
        if (produced > 0) {
            _crc = crc32(_crc, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(produced));
            _size += static_cast<uint64_t>(produced);
        }
        return produced;
    }

    // After the end: UNZ_OK when the data is whole and its CRC matches.
    int close() {
        unzCloseCurrentFile(_zip);
        bool whole = !_inflating || _ended;
        return (whole && _crc == _info.crc && _size == _info.uncompressed_size) ? UNZ_OK : UNZ_CRCERROR;
    }

private:
    void updateKeys(uint8_t c) {
        _keys[0] = _table[(_keys[0] ^ c) & 0xff] ^ (_keys[0] >> 8);
        _keys[1] = (_keys[1] + (_keys[0] & 0xff)) * 134775813u + 1;
        _keys[2] = _table[(_keys[2] ^ (_keys[1] >> 24)) & 0xff] ^ (_keys[2] >> 8);
    }
    void decrypt(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint32_t t = (_keys[2] & 0xffff) | 2;
            p[i] ^= static_cast<uint8_t>((t * (t ^ 1)) >> 8);
            updateKeys(p[i]);
        }
    }
    int readStored(char* out, unsigned size) {
        int got = unzReadCurrentFile(_zip, out, size);
        if (got > 0) decrypt(reinterpret_cast<uint8_t*>(out), static_cast<size_t>(got));
        return got;
    }
    int inflateSome(char* out, unsigned size) {
        _stream.next_out = reinterpret_cast<Bytef*>(out);
        _stream.avail_out = size;
        while (_stream.avail_out > 0 && !_ended) {
            if (_stream.avail_in == 0) {
                int got = unzReadCurrentFile(_zip, _raw.data(), static_cast<unsigned>(_raw.size()));
                if (got < 0) return got;
                if (got == 0) return Z_DATA_ERROR;  // the data stops before the deflate stream ends
                decrypt(_raw.data(), static_cast<size_t>(got));
                _stream.next_in = _raw.data();
                _stream.avail_in = static_cast<uInt>(got);
            }
            int ret = inflate(&_stream, Z_NO_FLUSH);
            if (ret == Z_STREAM_END) {
                _ended = true;
            } else if (ret != Z_OK) {
                return ret < 0 ? ret : Z_DATA_ERROR;
            }
        }
        return static_cast<int>(size - _stream.avail_out);
    }

    unzFile _zip;
    const unz_file_info64& _info;
    const z_crc_t* _table = nullptr;
    uint32_t _keys[3] = {};
    z_stream _stream{};
    bool _inflating = false;
    bool _ended = false;
    std::vector<uint8_t> _raw;
    uLong _crc = 0;
    uint64_t _size = 0;
};

}  // namespace

namespace {

// True when the entries' declared sizes add up to no more than the bound and the free space of
// `outDir`; false after logging why. Reads the central directory only and leaves the archive at
// its first entry.
bool fitsOnDisk(unzFile zip, const std::string& zipName, const std::string& outDir) {
    uint64_t total = 0;
    bool overflow = false;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        overflow = overflow || info.uncompressed_size > UINT64_MAX - total;
        total = overflow ? UINT64_MAX : total + info.uncompressed_size;
        status = unzGoToNextFile(zip);
    }
    if (unzGoToFirstFile(zip) != UNZ_OK) {
        engine::log("can not read file info");
        return false;
    }
    const uint64_t bound = unpackSettings().maxTotalBytes;
    if (total > bound) {
        engine::log("can not unpack %s: its entries add up to %llu bytes, more than the %llu allowed",
                    zipName.c_str(), static_cast<unsigned long long>(total),
                    static_cast<unsigned long long>(bound));
        return false;
    }
    struct statvfs disk {};
    if (::statvfs(outDir.empty() ? "/" : outDir.c_str(), &disk) == 0) {
        uint64_t available = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
        if (total > available) {
            engine::log("can not unpack %s: its entries add up to %llu bytes, more than the %llu free in %s",
                        zipName.c_str(), static_cast<unsigned long long>(total),
                        static_cast<unsigned long long>(available), outDir.c_str());
            return false;
        }
    }
    return true;
}

// Writes the current entry (opened) to `target`; false after logging why.
bool writeEntry(unzFile zip, EncryptedEntry* crypt, const char* name, const std::string& target, char* buffer,
                uint64_t declaredSize, MappedFile* mapped) {
    uint64_t produced = 0;
    off_t oldSize = 0;
    int fd = openDestination(target, oldSize);
    if (fd < 0) {
        engine::log("can not open destination file %s", target.c_str());
        unzCloseCurrentFile(zip);
        return false;
    }
    for (;;) {
        int got = crypt ? crypt->read(buffer, static_cast<unsigned>(kCopyChunk))
                        : unzReadCurrentFile(zip, buffer, static_cast<unsigned>(kCopyChunk));
        if (got < 0) {
            engine::log("can not read zip file %s, error code is %d", name, got);
            ::close(fd);
            unzCloseCurrentFile(zip);
            return false;
        }
        if (got == 0) break;
        produced += static_cast<uint64_t>(got);
        if (mapped) mapped->passed(unzGetCurrentFileZStreamPos64(zip));
        if (!writeAll(fd, buffer, static_cast<size_t>(got))) {
            engine::log("can not write destination file %s", target.c_str());
            ::close(fd);
            unzCloseCurrentFile(zip);
            return false;
        }
    }
    // What is left of a longer old file goes.
    bool written = static_cast<uint64_t>(oldSize) <= produced || ::ftruncate(fd, static_cast<off_t>(produced)) == 0;
    written = ::close(fd) == 0 && written;
    // Closing after the last byte checks the entry's CRC (a damaged or wrongly decrypted entry
    // fails here).
    int closed = crypt ? crypt->close() : unzCloseCurrentFile(zip);
    // minizip checks the CRC only of an entry as long as it says; a shorter one is damaged too.
    if (closed == UNZ_OK && produced != declaredSize) closed = UNZ_CRCERROR;
    if (closed != UNZ_OK) {
        engine::log("can not read zip file %s, error code is %d", name, closed);
        return false;
    }
    if (!written) {
        engine::log("can not write destination file %s", target.c_str());
        return false;
    }
    return true;
}

// Every entry of the open archive, in archive order, into `outDir`; `zipItself` is the
// canonical path of the zip file ("" when the archive is not a file). `zipName` names the zip
// in the log.
bool unpackArchive(unzFile zip, const std::string& zipName, const std::string& outDir,
                   const std::string& zipItself, const std::string& password, MappedFile* mapped) {
    unz_global_info64 globalInfo{};
    if (unzGetGlobalInfo64(zip, &globalInfo) != UNZ_OK) {
        engine::log("can not read file global info of %s", zipName.c_str());
        return false;
    }
    if (!fitsOnDisk(zip, zipName, outDir)) return false;
    engine::log("start uncompressing");
    char resolvedRoot[PATH_MAX];
    if (!::realpath(outDir.empty() ? "/" : outDir.c_str(), resolvedRoot)) {
        engine::log("can not open downloaded zip file %s", zipName.c_str());
        return false;
    }
    OutputTree tree(resolvedRoot, zipItself);
    removeLeftReplacedFiles(resolvedRoot);
    engine::FileUtils* files = engine::FileUtils::getInstance();

    std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
    char name[kMaxEntryName + 1];
    for (ZPOS64_T i = 0; i < globalInfo.number_entry; ++i) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename > kMaxEntryName) {
            engine::log("can not read file info");
            return false;
        }
        std::string_view entryName(name, info.size_filename);
        name[info.size_filename] = '\0';
        std::string target = outDir + "/" + std::string(entryName);

        const char* unsafe = unsafeNameReason(entryName);
        if (!unsafe) unsafe = tree.check(entryName);
        if (unsafe) {
            engine::log("unsafe zip entry %s (%s), stopping", name, unsafe);
            return false;
        }

        if (entryName.back() == '/') {
            if (!files->createDirectory(target)) {
                engine::log("can not create directory %s", target.c_str());
                return false;
            }
            tree.madeFolder(entryName);
        } else {
            bool encrypted = (info.flag & 1) != 0;
            std::unique_ptr<EncryptedEntry> crypt;
            bool opened = false;
            if (!encrypted) {
                // A password only matters for encrypted entries.
                opened = unzOpenCurrentFile(zip) == UNZ_OK;
            } else if (!password.empty()) {
                crypt = std::make_unique<EncryptedEntry>(zip, info);
                opened = crypt->open(password);
                if (!opened) unzCloseCurrentFile(zip);
            }
            if (!opened) {
                engine::log("can not open file %s", name);
                return false;
            }
            if (!writeEntry(zip, crypt.get(), name, target, buffer.get(), info.uncompressed_size, mapped))
                return false;
        }

        if (i + 1 < globalInfo.number_entry && unzGoToNextFile(zip) != UNZ_OK) {
            engine::log("can not read next file");
            return false;
        }
    }
    engine::log("end uncompressing");
    return true;
}

}  // namespace

UnpackSettings& unpackSettings() {
    static UnpackSettings settings;
    return settings;
}

namespace {

// Unpacks the zip file at `zipPath` into `outDir` ("" for the folder that holds the zip).
bool unpackZipFile(const std::string& zipPath, const std::string& shownName, const std::string& outDir,
                   const std::string& password) {
    char zipItself[PATH_MAX];
    std::unique_ptr<MappedFile> mapped(zipPath.empty() ? nullptr : new MappedFile(zipPath));
    MemoryStream bytes{mapped ? mapped->data() : nullptr, mapped ? mapped->size() : 0};
    ZipHandle zip(bytes.data ? openMemoryZip(bytes) : nullptr);
    if (!zip || !::realpath(zipPath.c_str(), zipItself)) {
        engine::log("can not open downloaded zip file %s", shownName.c_str());
        return false;
    }
    std::string dir = outDir;
    if (dir.empty()) {
        size_t slash = zipPath.rfind('/');
        dir = slash == std::string::npos ? "." : zipPath.substr(0, slash);
    }
    return unpackArchive(zip.get(), zipPath, dir, zipItself, password, mapped.get());
}

}  // namespace

bool UnCompress(const char* zipFile, const std::string& password) {
    if (zipFile == nullptr) {
        engine::log("unCompress() - invalid arguments");
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string zipPath = files->fullPathForFilename(zipFile);
    bool unpacked = unpackZipFile(zipPath, zipPath.empty() ? zipFile : zipPath, "", password);
    if (unpacked && !files->removeFile(zipPath))
        engine::log("can not remove downloaded zip file %s", zipPath.c_str());
    return unpacked;
}

bool UnCompressInto(const std::string& zipPath, const std::string& outDir, const std::string& password) {
    return unpackZipFile(zipPath, zipPath, outDir, password);
}

bool UnCompressBytes(const void* data, size_t size, const std::string& outDir, const std::string& password) {
    MemoryStream bytes{static_cast<const uint8_t*>(data), size};
    ZipHandle zip(data && size > 0 ? openMemoryZip(bytes) : nullptr);
    if (!zip) {
        engine::log("can not open zip data of %zu bytes", size);
        return false;
    }
    return unpackArchive(zip.get(), "zip data", outDir, "", password, nullptr);
}

bool loadZIP(const std::string& zipName, const std::string& password) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string localPath = files->getWritablePath() + zipName;
    if (!files->isFileExist(localPath)) {
        std::string packaged = files->fullPathForFilename(zipName);
        engine::log("strPath:%s", packaged.c_str());
        File in(packaged.empty() ? nullptr : std::fopen(packaged.c_str(), "rb"));
        if (!in) {
            engine::log("file not found!");
        } else {
            long long size = files->getFileSize(packaged);
            engine::log("file:%s, len:%zd", localPath.c_str(), static_cast<ssize_t>(size < 0 ? 0 : size));
            File out(std::fopen(localPath.c_str(), "w+"));
            if (!out) {
                engine::log("file not found!");
            } else {
                std::vector<char> buffer(kCopyChunk);
                bool ok = true;
                for (;;) {
                    size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
                    if (got > 0 && std::fwrite(buffer.data(), 1, got, out.get()) != got) ok = false;
                    if (!ok || got < buffer.size()) break;
                }
                ok = !std::ferror(in.get()) && ok;
                ok = (std::fclose(out.release()) == 0) && ok;
                if (!ok) {
                    // A part copy would pass for the package next time.
                    engine::log("can not copy %s to %s", packaged.c_str(), localPath.c_str());
                    files->removeFile(localPath);
                }
            }
        }
    }
    return UnCompress(localPath.c_str(), password);
}

std::string getFileMd5(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine::log("getFileMd5: can not open %s", path.c_str());
        return "";
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    MD5 md5;
    // Page-aligned: the kernel copies into whole pages, several times faster than into a buffer
    // that starts part-way into one. Small enough to stay in the cache while it is digested.
    std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::aligned_alloc(kPageSize, kReadChunk)));
    if (!buffer) {
        ::close(fd);
        return "";
    }
    for (;;) {
        ssize_t got = ::read(fd, buffer.get(), kReadChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            engine::log("getFileMd5: can not read %s", path.c_str());
            ::close(fd);
            return "";
        }
        if (got == 0) break;
        md5.update(buffer.get(), static_cast<size_t>(got));
    }
    ::close(fd);
    std::string text = md5.toString();
    engine::log("afterMD5 = %s", text.c_str());
    return text;
}
