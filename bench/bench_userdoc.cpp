// The user record of a whole school year (every month, week and stage played, every pet item
// owned): serializing it, saving it the way every screen does (compact text, temporary file,
// rename, owner-only), and gzipping it for the upload. Reports the file size and the gzip ratio.
// Then the pending events: recording one event while 0 to 5,000 "play-game" records, each made
// by the app's own record path with three real PNG screenshots, wait in the queue.
// Goals: a save of a record twice the year's size under 2 ms; recording one event with 1,000
// queued under 5 ms. Not run by ctest; run build/bench/bench_userdoc by hand: the goals are
// printed at the end, each figure beside its goal.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "codec/GZipCodec.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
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

// A 454 x 307 wrong-answer screenshot as the round saves it (RGB PNG): flat pictures over a
// soft gradient, as the demo content's scenes are drawn.
std::vector<uint8_t> screenshotPng(int seed) {
    constexpr int w = 454, h = 307;
    std::vector<uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            const bool box = ((x + seed * 37) / 60 + y / 50) % 3 == 0 && (x % 60) > 8 && (y % 50) > 8;
            p[0] = uint8_t(box ? 230 : 150 + 80 * x / w);
            p[1] = uint8_t(box ? 90 + seed * 40 : 190 + 40 * y / h);
            p[2] = uint8_t(box ? 80 : 240 - 60 * y / h);
            p[3] = 255;
        }
    std::vector<uint8_t> png;
    engine::Image::encodePNG(rgba.data(), w, h, false, png);
    return png;
}

// One pending "play-game" record made the way a round makes it: three screenshot files in the
// writable directory, read back as Base64 into its "resultSnapshot" list.
const std::string& playGameRecord() {
    static const std::string text = [] {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (int n = 1; n <= 3; ++n) {
            std::vector<uint8_t> png = screenshotPng(n);
            files->writeStringToFile(std::string(png.begin(), png.end()), Global::screenShotPath(n), 0600);
        }
        Global* global = Global::getInstance();
        global->lastRequestSucceeded = true;
        std::string path = year().dir + "UserData10001.json";
        files->writeStringToFile("[]", path, 0600);
        std::filesystem::remove(path + ".journal");
        year().manager->initDataForJson("");
        global->saveUserDataForJson("play-game", "1105", 80, "");
        const rapidjson::Document& events = *year().manager->getUserDataDoc();
        if (!events.IsArray() || events.Empty() || !events[events.Size() - 1].HasMember("resultSnapshot") ||
            events[events.Size() - 1]["resultSnapshot"].Size() != 3) {
            std::fprintf(stderr, "the play-game record has no three screenshots\n");
            std::exit(1);
        }
        return userdoc::compact(events[events.Size() - 1]);
    }();
    return text;
}

// A queue of n such records, as the event file holds them; loaded as at sign-in.
void loadQueue(int n) {
    const std::string& record = playGameRecord();
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += record;
    }
    text += "]";
    std::string path = year().dir + "UserData10001.json";
    engine::FileUtils::getInstance()->writeStringToFile(text, path, 0600);
    std::filesystem::remove(path + ".journal");
    year().manager->initDataForJson("");
}

void BM_RecordEventWithQueue(benchmark::State& state) {
    year();
    loadQueue(static_cast<int>(state.range(0)));
    for (auto _ : state) Global::getInstance()->saveUserDataForJson("enter-game", "1105", 0, "");
    state.counters["queued"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RecordEventWithQueue)->Arg(0)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The year's record with a copy of its progress tree beside it: about twice the size.
struct DoubleYear {
    DoubleYear() {
        rapidjson::Document& doc = *year().manager->getUserInfoDoc();
        auto& alloc = doc.GetAllocator();
        doc.RemoveMember("benchProgressCopy");
        doc.RemoveMember("benchPetCopy");
        rapidjson::Value copy(doc["gameInfoDic"], alloc);
        rapidjson::Value pet(doc["dataPet"], alloc);
        doc.AddMember("benchProgressCopy", copy, alloc);
        doc.AddMember("benchPetCopy", pet, alloc);
        bytes = userdoc::compact(doc).size();
    }
    ~DoubleYear() {
        rapidjson::Document& doc = *year().manager->getUserInfoDoc();
        doc.RemoveMember("benchProgressCopy");
        doc.RemoveMember("benchPetCopy");
        year().manager->saveDataForJson();
    }
    std::size_t bytes = 0;
};

void BM_SaveDoubleYearRecord(benchmark::State& state) {
    DoubleYear big;
    for (auto _ : state) year().manager->saveDataForJson();
    state.counters["file_bytes"] = static_cast<double>(big.bytes);
}
BENCHMARK(BM_SaveDoubleYearRecord)->Unit(benchmark::kMicrosecond);

// Median wall time of `runs` calls, in milliseconds.
double medianMs(int runs, const std::function<void()>& call) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void printGoals() {
    year();  // the writable directory, also when no other benchmark ran
    std::printf("\nGoals (median of 51 calls):\n");
    const double recordKb = static_cast<double>(playGameRecord().size()) / 1000.0;
    std::vector<double> record;
    for (int queued : {0, 100, 1000, 5000}) {
        loadQueue(queued);
        record.push_back(
            medianMs(51, [] { Global::getInstance()->saveUserDataForJson("enter-game", "1105", 0, ""); }));
        std::printf("record one event, %4d queued (%.1f MB): %7.3f ms\n", queued, queued * recordKb / 1000.0,
                    record.back());
    }
    std::printf("record one event with 1,000 queued (play-game records of %.1f kB, three screenshots each): "
                "%.3f ms (goal < 5 ms: %s); 100 queued %.3f ms, 5,000 queued %.3f ms\n",
                recordKb, record[2], record[2] < 5.0 ? "met" : "MISSED", record[1], record[3]);
    // A delivered batch of ten is dropped from the front of the queue; the worst of 51 drops
    // is what a frame would be held by.
    for (int queued : {1000, 8000}) {
        loadQueue(queued);
        std::vector<double> drops;
        for (int i = 0; i < 51; ++i)
            drops.push_back(medianMs(1, [] { year().manager->dropFrontUserData(10); }));
        std::sort(drops.begin(), drops.end());
        std::printf(
            "drop a sent batch of 10, %4d queued (%.0f MB): median %.3f ms, worst %.3f ms (goal: worst < 16 "
            "ms: "
            "%s)\n",
            queued, queued * recordKb / 1000.0, drops[drops.size() / 2], drops.back(),
            drops.back() < 16.0 ? "met" : "MISSED");
        // The next load folds the drops into the event file (at sign-in), then loads it as it is.
        double folding = medianMs(1, [] { year().manager->initDataForJson(""); });
        double plain = medianMs(1, [] { year().manager->initDataForJson(""); });
        std::printf(
            "  load at sign-in with %d queued: %.0f ms folding the journal in, %.0f ms without a journal\n",
            queued - 510, folding, plain);
        // Loaded ahead on a worker (started at launch or by the token reply, while the logo or the
        // after-login screen runs): the worker's time, and what the sign-in frame is then held by.
        for (int i = 0; i < 10; ++i) year().manager->dropFrontUserData(10);
        SLInfoForJsonManager ahead;
        double worker = medianMs(1, [&] {
            ahead.preloadUserData();
            ahead.loadUserDataOfCurrentUser();
        });
        SLInfoForJsonManager later;
        later.preloadUserData();
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(2 * worker) + 200));
        double held = medianMs(1, [&] { later.loadUserDataOfCurrentUser(); });
        std::printf(
            "  loaded ahead on a worker, %d queued: the worker %.0f ms (journal folded in); the sign-in frame "
            "then held %.3f ms by taking the events over (goal < 16 ms: %s)\n",
            queued - 610, worker, held, held < 16.0 ? "met" : "MISSED");
    }
    loadQueue(0);
    DoubleYear big;
    double save = medianMs(51, [] { year().manager->saveDataForJson(); });
    std::printf("save a record of %zu bytes (twice the year's): %.3f ms (goal < 2 ms: %s)\n", big.bytes, save,
                save < 2.0 ? "met" : "MISSED");
    std::string text;
    double serialize = medianMs(51, [&] { userdoc::compactInto(*year().manager->getUserInfoDoc(), text); });
    std::string path = year().dir + "bench-write.json";
    double write = medianMs(51, [&] { engine::FileUtils::getInstance()->writeStringToFile(text, path, 0600); });
    std::printf("  of which serializing %.3f ms, the file write (temporary file, fsync, rename) %.3f ms\n",
                serialize, write);
}

}  // namespace

// The goals' figures, a benchmark of its own: selected like any other, run once.
void BM_Goals(benchmark::State& state) {
    for (auto _ : state) printGoals();
}
BENCHMARK(BM_Goals)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
