// Feeds bytes to the user document loader: as the record file, as the record text from the
// server and as the pending-events file, then runs the readers and writers of the record over
// whatever was loaded. Besides not crashing, the record file must always parse after a load.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;

namespace {

fs::path& root() {
    static fs::path path;
    return path;
}

void removeRoot() {
    std::error_code ec;
    fs::remove_all(root(), ec);
}

void writeText(const fs::path& path, const std::string& text) {
    engine::FileUtils::getInstance()->writeStringToFile(text, path.string());
}

// A two-stage table for every month, and an item table that favours clothing and jewellery.
void writeResources(const fs::path& res) {
    engine::ValueMap table;
    for (const std::string& month : s_MonthStr) {
        engine::ValueMap weeks;
        for (const std::string& week : s_WeekStr) {
            engine::ValueMap stage;
            stage["GId"] = 21;
            stage["GUUID"] = 105;
            stage["WEnd"] = std::string("0");
            engine::ValueMap w;
            w["GInf"] = engine::ValueVector{engine::Value(stage), engine::Value(stage)};
            weeks[week] = w;
        }
        table[month] = weeks;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory((res / "UILayer").string());
    files->createDirectory((res / "Data").string());
    files->writeValueMapToFile(table, (res / "UILayer/gameList.plist").string());
    engine::ValueMap total{{"body", engine::Value("500")}, {"jewelry", engine::Value("500")}};
    engine::ValueMap items{{"1", engine::Value("500")}, {"2", engine::Value("500")}};
    engine::ValueMap prob{{"total", engine::Value(total)}, {"body", engine::Value(items)},
                          {"jewelry", engine::Value(items)}};
    files->writeValueMapToFile(prob, (res / "Data/ProbabilityMonth1.plist").string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every run writes several files: a memory-backed folder keeps the runs fast.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "fuzz-userdoc-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root() = pattern;
    std::atexit(removeRoot);
    engine::setLogToStderr(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot((root() / "res").string() + "/");
    files->setWritablePath((root() / "run").string() + "/");
    writeResources(root() / "res");
    for (std::string* host : {&serviceHosts().account, &serviceHosts().content, &serviceHosts().log})
        *host = "127.0.0.1:1";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fs::path run = root() / "run";
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::create_directories(run);
    engine::UserDefault::destroyInstance();
    Global::destroyInstance();

    // First byte: where the bytes go; the rest is the document.
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    if (mode % 3 == 0) writeText(run / "UserInfo.json", bytes);
    if (mode % 3 == 1) text = bytes;
    if (mode % 3 == 2) writeText(run / "UserData.json", bytes);
    if (mode & 0x10) writeText(run / "UserData.json", bytes);

    Global* global = Global::getInstance();
    SLInfoForJsonManager* manager = global->getUserDataManager();
    if (mode & 0x20)
        manager->initDataForJson2(text);
    else
        manager->initDataForJson(text);

    rapidjson::Document saved;
    std::string file = engine::FileUtils::getInstance()->getStringFromFile((run / "UserInfo.json").string());
    saved.Parse(file.c_str());
    if (saved.HasParseError() || !saved.IsObject()) {
        std::fprintf(stderr, "the saved record does not parse\n");
        std::abort();
    }

    global->saveLoginTime();
    global->getStatisticsStar();
    manager->updateNextAllDataStruct();
    global->getRandItemVector(3);
    global->saveDeviceId();
    global->saveUserDataForJson("play-game", "105", 80, "");
    global->lastRequestSucceeded = false;
    global->uploadUserData(0);  // no token: sends nothing
    manager->updateStarCount();
    manager->saveDataForJson();
    return 0;
}
