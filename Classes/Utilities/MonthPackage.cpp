#include "Utilities/MonthPackage.h"

#include <unzip.h>

#include <vector>

#include "Utilities/ZipUtils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace monthpackage {

namespace {

const std::string kCodes[12] = {"201709", "201710", "201711", "201712", "201801", "201802",
                                "201803", "201804", "201805", "201806", "201807", "201808"};

bool insideFolder(const std::string& name, const std::string& folder) {
    if (name.size() < folder.size() + 1 || name.compare(0, folder.size(), folder) != 0 ||
        name[folder.size()] != '/')
        return false;
    if (name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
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
        if (info.size_filename >= name.size() || !insideFolder(entry, folder)) {
            engine::log("month package: %s holds \"%s\" outside the folder \"%s/\"; nothing is unpacked",
                        zipPath.c_str(), entry.c_str(), folder.c_str());
            ok = false;
            break;
        }
        status = unzGoToNextFile(zip);
    }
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
    std::string prefix = folderPath;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const std::string& key : textures->getKeys()) {
        if (key.compare(0, prefix.size(), prefix) == 0) textures->removeTextureForKey(key);
    }
    files->purgeCachedEntries();
}

std::string probePicturePath(const std::string& writableDir, const std::string& month) {
    std::string dir = writableDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + month + "/SceneUI/sys_main_bg_1.png";
}

}  // namespace monthpackage
