#include "Utilities/ZipUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "codec/MD5.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxEntryName = 4096;
constexpr size_t kCopyChunk = 256 * 1024;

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

// Why `path`, with every link that exists resolved, is not under `root` (itself canonical), or
// nullptr when it is.
const char* outsideReason(const fs::path& root, const std::string& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return "name can not be resolved";
    auto r = root.begin();
    auto p = resolved.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == resolved.end() || *p != *r) return "resolves outside the output directory";
    }
    return nullptr;
}

// Opens a new or existing regular file for writing without following a link at its place.
File createDestination(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return File(f);
}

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
        return (_crc == _info.crc && _size == _info.uncompressed_size) ? UNZ_OK : UNZ_CRCERROR;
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

bool UnCompress(const char* zipFile, const std::string& password) {
    if (zipFile == nullptr) {
        engine::log("unCompress() - invalid arguments");
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string zipPath = files->fullPathForFilename(zipFile);
    ZipHandle zip(zipPath.empty() ? nullptr : unzOpen64(zipPath.c_str()));
    if (!zip) {
        engine::log("can not open downloaded zip file %s", zipPath.empty() ? zipFile : zipPath.c_str());
        return false;
    }
    unz_global_info64 globalInfo{};
    if (unzGetGlobalInfo64(zip.get(), &globalInfo) != UNZ_OK) {
        engine::log("can not read file global info of %s", zipPath.c_str());
        return false;
    }

    engine::log("start uncompressing");
    size_t slash = zipPath.rfind('/');
    std::string outDir = slash == std::string::npos ? "." : zipPath.substr(0, slash);
    std::error_code rootError, zipError, ec;
    fs::path root = fs::canonical(outDir.empty() ? "/" : outDir, rootError);
    fs::path zipItself = fs::canonical(zipPath, zipError);
    if (rootError || zipError) {
        engine::log("can not open downloaded zip file %s", zipPath.c_str());
        return false;
    }

    std::vector<char> buffer(kCopyChunk);
    char name[kMaxEntryName + 1];
    for (ZPOS64_T i = 0; i < globalInfo.number_entry; ++i) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename > kMaxEntryName) {
            engine::log("can not read file info");
            return false;
        }
        std::string_view entryName(name, info.size_filename);
        name[info.size_filename] = '\0';
        std::string target = outDir + "/" + std::string(entryName);

        const char* unsafe = unsafeNameReason(entryName);
        if (!unsafe) unsafe = outsideReason(root, target);
        if (!unsafe && fs::equivalent(zipItself, target, ec)) unsafe = "would overwrite the zip itself";
        if (unsafe) {
            engine::log("unsafe zip entry %s (%s), stopping", name, unsafe);
            return false;
        }

        if (entryName.back() == '/') {
            if (!files->createDirectory(target)) {
                engine::log("can not create directory %s", target.c_str());
                return false;
            }
        } else {
            bool encrypted = (info.flag & 1) != 0;
            std::unique_ptr<EncryptedEntry> crypt;
            bool opened = false;
            if (!encrypted) {
                // A password only matters for encrypted entries.
                opened = unzOpenCurrentFile(zip.get()) == UNZ_OK;
            } else if (!password.empty()) {
                crypt = std::make_unique<EncryptedEntry>(zip.get(), info);
                opened = crypt->open(password);
                if (!opened) unzCloseCurrentFile(zip.get());
            }
            if (!opened) {
                engine::log("can not open file %s", name);
                return false;
            }
            File out = createDestination(target);
            if (!out) {
                engine::log("can not open destination file %s", target.c_str());
                unzCloseCurrentFile(zip.get());
                return false;
            }
            for (;;) {
                int got = crypt ? crypt->read(buffer.data(), static_cast<unsigned>(buffer.size()))
                                : unzReadCurrentFile(zip.get(), buffer.data(),
                                                     static_cast<unsigned>(buffer.size()));
                if (got < 0) {
                    engine::log("can not read zip file %s, error code is %d", name, got);
                    out.reset();
                    unzCloseCurrentFile(zip.get());
                    return false;
                }
                if (got == 0) break;
                if (std::fwrite(buffer.data(), 1, static_cast<size_t>(got), out.get()) !=
                    static_cast<size_t>(got)) {
                    engine::log("can not write destination file %s", target.c_str());
                    out.reset();
                    unzCloseCurrentFile(zip.get());
                    return false;
                }
            }
            bool written = std::fclose(out.release()) == 0;
            // Closing after the last byte checks the entry's CRC (a damaged or wrongly
            // decrypted entry fails here).
            int closed = crypt ? crypt->close() : unzCloseCurrentFile(zip.get());
            if (closed != UNZ_OK) {
                engine::log("can not read zip file %s, error code is %d", name, closed);
                return false;
            }
            if (!written) {
                engine::log("can not write destination file %s", target.c_str());
                return false;
            }
        }

        if (i + 1 < globalInfo.number_entry && unzGoToNextFile(zip.get()) != UNZ_OK) {
            engine::log("can not read next file");
            return false;
        }
    }

    engine::log("end uncompressing");
    zip.reset();
    if (!files->removeFile(zipPath)) engine::log("can not remove downloaded zip file %s", zipPath.c_str());
    return true;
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
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            engine::log("getFileMd5: can not read %s", path.c_str());
            ::close(fd);
            return "";
        }
        if (got == 0) break;
        md5.update(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    std::string text = md5.toString();
    engine::log("afterMD5 = %s", text.c_str());
    return text;
}
