// The user record of a whole school year (every month, week and stage played, every pet item
// owned): serializing it, saving it the way every screen does (compact text, temporary file,
// rename, owner-only), and gzipping it for the upload. Reports the file size and the gzip ratio.
// Goal: a save under 2 ms. Not run by ctest; run build/bench/bench_userdoc by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "codec/GZipCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;

namespace {

// 7, 7, 7 and 6 stages a week: the 27 stages of a month.
engine::ValueMap yearTable() {
    engine::ValueMap table;
    for (int m = 0; m < 12; ++m) {
        engine::ValueMap month;
        for (int w = 0; w < 4; ++w) {
            engine::ValueVector stages;
            for (int k = 0; k < (w < 3 ? 7 : 6); ++k) {
                engine::ValueMap s;
                s["GId"] = 1 + (m * 27 + w * 7 + k) % 44;
                s["GName"] = std::string("RouteGame");
                s["GChName"] = std::string("小兔回家");
                s["GScore"] = std::string("0");
                s["GQuestIdx"] = k;
                s["StageNum"] = 3;
                s["GTpIdx"] = 0;
                s["RId"] = 1 + k % 3;
                s["Teach"] = k == 0 ? 1 : 0;
                s["GUUID"] = 1000 + m * 100 + w * 10 + k;
                s["WEnd"] = std::string(k == (w < 3 ? 6 : 5) ? "1" : "0");
                stages.push_back(engine::Value(s));
            }
            engine::ValueMap week;
            week["GInf"] = stages;
            month[s_WeekStr[w]] = week;
        }
        table[s_MonthStr[m]] = month;
    }
    return table;
}

struct Year {
    Year() {
        std::string pattern = (fs::temp_directory_path() / "bench-userdoc-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern + "/";
        engine::setLogToStderr(false);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(dir);
        files->setWritablePath(dir);
        files->createDirectory(dir + "UILayer");
        files->writeValueMapToFile(yearTable(), dir + "UILayer/gameList.plist");
        engine::UserDefault::getInstance()->setStringForKey("userid", "10001");

        manager = Global::getInstance()->getUserDataManager();
        manager->initDataForJson("");
        rapidjson::Document& doc = *manager->getUserInfoDoc();
        auto& alloc = doc.GetAllocator();
        for (const std::string& month : s_MonthStr)
            for (const std::string& week : s_WeekStr) {
                rapidjson::Value& w = doc["gameInfoDic"][month.c_str()][week.c_str()];
                userdoc::setText(w, "hadW", "1", alloc);
                for (auto& stage : w["GInf"].GetArray()) {
                    userdoc::setText(stage, "GScore", "100", alloc);
                    userdoc::setText(stage, "Star", "3", alloc);
                    userdoc::setText(stage, "hadG", "1", alloc);
                }
            }
        rapidjson::Value& items = doc["dataPet"]["petPropData"];
        for (const char* kind : {"petPropBody", "petPropJewelry"})
            for (int i = 1; i <= 62; ++i) userdoc::setText(items[kind], std::to_string(i).c_str(), "1", alloc);
        manager->updateStarCount();
        manager->saveDataForJson();
        text = userdoc::compact(doc);
    }
    ~Year() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    SLInfoForJsonManager* manager = nullptr;
    std::string text;
};

Year& year() {
    static Year y;
    return y;
}

void BM_SerializeYearRecord(benchmark::State& state) {
    const rapidjson::Document& doc = *year().manager->getUserInfoDoc();
    for (auto _ : state) benchmark::DoNotOptimize(userdoc::compact(doc));
    state.counters["bytes"] = static_cast<double>(year().text.size());
}
BENCHMARK(BM_SerializeYearRecord)->Unit(benchmark::kMicrosecond);

// What every screen's save costs: serialize, log, write a temporary file, fsync, rename.
void BM_SaveYearRecord(benchmark::State& state) {
    for (auto _ : state) year().manager->saveDataForJson();
    std::string path = year().dir + "UserInfo10001.json";
    state.counters["file_bytes"] = static_cast<double>(engine::FileUtils::getInstance()->getFileSize(path));
}
BENCHMARK(BM_SaveYearRecord)->Unit(benchmark::kMicrosecond);

void BM_GzipYearRecord(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        out.clear();
        GZipCodec::Compress(year().text, out, -1);
        benchmark::DoNotOptimize(out);
    }
    state.counters["gzip_bytes"] = static_cast<double>(out.size());
    state.counters["ratio"] = static_cast<double>(year().text.size()) / static_cast<double>(out.size());
}
BENCHMARK(BM_GzipYearRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadYearRecord(benchmark::State& state) {
    for (auto _ : state) year().manager->initDataForJson("");
}
BENCHMARK(BM_LoadYearRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
