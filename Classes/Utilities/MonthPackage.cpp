/*
 * Checks month zips, unpacks them and removes month folders. An unpacking passes through hidden
 * sibling folders: entries go to a staging folder, are synced, and reach the month's name by
 * rename, with an older folder moved aside in between. The name prefixes of these helper folders
 * are the only record of an interrupted run, and removeLeftoverUnpacks reads them to decide what
 * to restore or delete. Folder changes end with purging the cached file entries, so that lookups
 * do not answer from the old state.
 */
#include "Utilities/MonthPackage.h"

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Utilities/ZipUtils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace monthpackage {

namespace {

const std::string kCodes[12] = {"201709", "201710", "201711", "201712", "201801", "201802",
                                "201803", "201804", "201805", "201806", "201807", "201808"};

// The separator after the folder name is required, so for the folder 201709 the name
// "201709/a.png" passes and "201709x/a.png" fails. A ".." counts only as a whole path part:
// "201709/../a" fails, "201709/a..b" passes.
bool insideFolder(const std::string& name, const std::string& folder) {
    if (name.size() < folder.size() + 1 || name.compare(0, folder.size(), folder) != 0 ||
        name[folder.size()] != '/')
        return false;
    if (name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash yield one last empty part: "201709/" has size 7, start becomes
    // 7, then 8, and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

const std::string& monthCode(int monthIndex) {
    static const std::string kNone;
    return monthIndex >= 0 && monthIndex < 12 ? kCodes[monthIndex] : kNone;
}

// Reads entry names only and stops at the first bad one. An archive without entries is refused as
// well.
bool entriesUnderFolder(const std::string& zipPath, const std::string& folder) {
    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip) {
        engine::log("month package: %s is not a readable zip", zipPath.c_str());
        return false;
    }
    bool ok = true;
    int status = unzGoToFirstFile(zip);
    if (status != UNZ_OK) {
        engine::log("month package: %s holds no entries", zipPath.c_str());
        ok = false;
    }
    std::vector<char> name(kZipEntryNameMax + 1);
    while (ok && status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            engine::log("month package: %s has an unreadable entry", zipPath.c_str());
            ok = false;
            break;
        }
        std::string entry(name.data(), std::min<std::size_t>(info.size_filename, name.size() - 1));
        // minizip cuts a name that does not fit the buffer, and the cut piece could look harmless,
        // so the full length is tested first. A name of exactly kZipEntryNameMax characters still
        // fits.
        if (info.size_filename >= name.size() || !insideFolder(entry, folder)) {
            engine::log("month package: %s holds \"%s\" outside the folder \"%s/\"; nothing is unpacked",
                        zipPath.c_str(), entry.c_str(), folder.c_str());
            ok = false;
            break;
        }
        status = unzGoToNextFile(zip);
    }
    // A complete walk ends with the end-of-list code; another status means the walk broke off and
    // some names were not seen.
    if (ok && status != UNZ_END_OF_LIST_OF_FILE) {
        engine::log("month package: %s has a damaged central directory", zipPath.c_str());
        ok = false;
    }
    unzClose(zip);
    return ok;
}

void removeMonthFolder(const std::string& folderPath) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isDirectoryExist(folderPath)) files->removeDirectory(folderPath);
    // The closing slash keeps textures of a sibling such as "201709b/" from matching the prefix
    // "201709".
    std::string prefix = folderPath;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const std::string& key : textures->getKeys()) {
        if (key.compare(0, prefix.size(), prefix) == 0) textures->removeTextureForKey(key);
    }
    files->purgeCachedEntries();
}

namespace {

// Staging folders of unpackings under way ("<prefix><month>"), beside the month folders.
constexpr const char* kStagingPrefix = ".unpacking-";
// A month folder being replaced, between the two renames.
constexpr const char* kReplacedPrefix = ".replaced-";

// Keeps the slash so that names can be appended directly: "/d/201709.zip" gives "/d/", and a bare
// file name gives "./".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Everything written under `dir` reaches the disk (one call for the whole file system, not one
// per unpacked file).
bool syncFileSystemOf(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && ::syncfs(fd) == 0;
    // Saved before close, which may overwrite errno.
    int savedErrno = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) engine::log("month package: cannot sync %s: %s", dir.c_str(), std::strerror(savedErrno));
    return ok;
}

bool renamed(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    engine::log("month package: cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
    return false;
}

}  // namespace

void removeLeftoverUnpacks(const std::string& dir) {
    std::error_code ec;
    // Paths are collected first because renaming and deleting during a directory walk leaves it
    // unspecified what the iterator still returns.
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(kStagingPrefix, 0) == 0 || name.rfind(kReplacedPrefix, 0) == 0) leftovers.push_back(entry.path());
    }
    for (const std::filesystem::path& path : leftovers) {
        std::string name = path.filename().string();
        // For ".replaced-201709" the month is "201709". If that folder exists, the new month is
        // already in place and the old copy is deleted below; if not, the old copy is renamed
        // back.
        if (name.rfind(kReplacedPrefix, 0) == 0) {
            // Cut between the two renames: the old month goes back under its name.
            std::filesystem::path month = path.parent_path() / name.substr(std::strlen(kReplacedPrefix));
            std::error_code missing;
            if (!std::filesystem::exists(month, missing) && renamed(path.string(), month.string())) {
                engine::log("month package: %s is back, left aside by an unpacking cut short", month.c_str());
                continue;
            }
        }
        std::error_code removing;
        std::filesystem::remove_all(path, removing);
        engine::log("month package: removed %s, left by an unpacking cut short", path.c_str());
    }
}

// For "/d/201709.zip" and month "201709" the entries go to "/d/.unpacking-201709", the finished
// folder is "/d/.unpacking-201709/201709" and the target is "/d/201709". Staging sits beside the
// target because rename works only within one file system.
bool unpackMonth(const std::string& zipPath, const std::string& month) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = folderOf(zipPath);
    removeLeftoverUnpacks(dir);
    const std::string staging = dir + kStagingPrefix + month;
    const std::string finished = staging + "/" + month;
    const std::string target = dir + month;
    const std::string replaced = dir + kReplacedPrefix + month;
    auto fail = [&](const char* why) {
        engine::log("month package: %s not unpacked (%s); %s is left as it was", month.c_str(), why, target.c_str());
        files->removeDirectory(staging);
        return false;
    };
    if (!files->createDirectory(staging)) return fail("no staging folder");
    if (!UnCompressInto(zipPath, staging, "")) return fail("the zip");
    if (!files->isDirectoryExist(finished)) return fail("no month folder in the zip");
    // The sync must precede the renames; otherwise a power cut could leave the month's name on
    // files whose contents never reached the disk.
    if (!syncFileSystemOf(staging)) return fail("not on disk");
    // Between the two renames nothing stands under the month's name: the month is then absent.
    bool hadOne = files->isDirectoryExist(target);
    if (hadOne && !renamed(target, replaced)) return fail("the old folder stays");
    if (!renamed(finished, target)) {
        // Puts the old month back, so that a failed second rename does not cost the user the
        // folder they had.
        if (hadOne) renamed(replaced, target);
        return fail("the new folder");
    }
    files->syncDirectoryOf(target);
    // The old copy is deleted only once the new folder bears the month's name, since until then it
    // is what a rollback needs.
    files->removeDirectory(replaced);
    files->removeDirectory(staging);
    files->purgeCachedEntries();
    engine::log("month package: %s unpacked into %s", month.c_str(), target.c_str());
    return true;
}

std::string probePicturePath(const std::string& writableDir, const std::string& month) {
    std::string dir = writableDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + month + "/SceneUI/sys_main_bg_1.png";
}

}  // namespace monthpackage
