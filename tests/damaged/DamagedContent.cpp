// The damaged-content test: every case of cases.txt (a game's stage from its month's map, the
// pet home, the dressing room) is played in kids-desktop once with all its content, to learn the
// files it reads, then once for each of those files removed and once for each picture of them
// shrunk to 1 x 1. Each damaged run must end (its results, or the data-fault end back on the
// map) before its steps run out, without a crash, a sanitizer report or a stage of the record
// settled before losing its score, and no stage may record more than 100.
//
//   damaged_content [--jobs N] [--every K] [--program KIDS_DESKTOP] [--res DIR] [--cases FILE] [NAME...]
//
// --every K plays only every K-th damaged run (in table order, the same runs each time), for a
// slow build such as the sanitizer one.
//
// NAMEs choose cases by their name (the game's folder, "PetHome", "ClothScene"); none runs all.
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <zlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row of the table.
struct Case {
    std::string name;      // the game's folder, or the screen's name
    std::string content;   // the folder whose files are damaged: a month package or a base folder
    std::string stage;     // the stage's GUUID ("-" for a screen that is no stage)
    std::string script;    // the window script, under desktop/scripts/window/
    std::string enter;     // the step that opens what is tested (what the map's own steps come before)
    int lastLine = 0;      // the script's last line that plays it (0: all)
    int line = 0;          // where the row is in the table
};

struct Settings {
    std::string program = KIDS_DESKTOP_PROGRAM;
    fs::path res = KIDS_BINARY_DIR "/res";
    fs::path cases = KIDS_SOURCE_DIR "/tests/damaged/cases.txt";
    fs::path scripts = KIDS_SOURCE_DIR "/desktop/scripts/window";
    fs::path own = KIDS_SOURCE_DIR "/tests/damaged";
    int jobs = 4;
    int every = 1;
    int timeoutSeconds = 600;
    std::set<std::string> only;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool readCases(const Settings& settings, std::vector<Case>& cases, std::string& error) {
    std::vector<std::string> lines = splitLines(readText(settings.cases));
    if (lines.empty()) {
        error = "no cases in " + settings.cases.string();
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        std::istringstream in(text);
        Case c;
        std::string enterWord, enterName;
        in >> c.name >> c.content >> c.stage >> c.script >> c.lastLine >> enterWord >> enterName;
        c.enter = enterWord + " " + enterName;
        c.line = static_cast<int>(i + 1);
        if (!in && !in.eof()) {
            error = settings.cases.string() + ":" + std::to_string(c.line) + ": expected NAME CONTENT STAGE SCRIPT LAST STEP NODE";
            return false;
        }
        if (enterName.empty()) {
            error = settings.cases.string() + ":" + std::to_string(c.line) + ": no step that opens the case";
            return false;
        }
        cases.push_back(c);
    }
    return true;
}

// What one run of kids-desktop gave.
struct Run {
    int status = -1;          // exit status, or 128 + signal
    std::string output;
    std::string record;       // the user record file after the run
    std::vector<std::string> filesRead;
    double seconds = 0;
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// The pieces of a window script that a case plays.
struct Script {
    std::vector<std::string> args;  // the "#args" header, split as a shell would
    std::string month;              // "#month": the package folder copied into the writable folder
    std::vector<std::string> toEnter;   // the steps before the one that opens the case
    std::vector<std::string> all;       // every step up to the case's last line
};

std::vector<std::string> shellWords(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(word);
    return out;
}

bool readScript(const Settings& settings, const Case& c, Script& script, std::string& error) {
    const fs::path file = (c.script.rfind("steps/", 0) == 0 ? settings.own : settings.scripts) / c.script;
    std::vector<std::string> lines = splitLines(readText(file));
    if (lines.empty()) {
        error = c.script + ": no such window script";
        return false;
    }
    bool entered = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("#args ", 0) == 0) script.args = shellWords(line.substr(6));
        if (line.rfind("#month ", 0) == 0) script.month = line.substr(7);
        if (c.lastLine > 0 && static_cast<int>(i + 1) > c.lastLine) break;
        if (line.empty() || line[0] == '#') continue;
        if (line == c.enter) entered = true;
        if (!entered) script.toEnter.push_back(line);
        script.all.push_back(line);
    }
    if (!entered) {
        error = c.script + ": no step \"" + c.enter + "\"";
        return false;
    }
    return true;
}

// The folder of a run: its writable folder with the month's package, and (for a base folder) a
// resource folder of its own that shares the rest of the demo content.
struct Place {
    fs::path dir, writable, res;
    fs::path content;  // where the case's content folder is in this run
};

Place makePlace(const Settings& settings, const Case& c, const Script& script) {
    std::string pattern = (fs::temp_directory_path() / "kids-damaged-XXXXXX").string();
    Place place;
    place.dir = mkdtemp(pattern.data());
    place.writable = place.dir / "data";
    fs::create_directories(place.writable);
    if (!script.month.empty())
        fs::copy(settings.res / "packages/src" / script.month, place.writable / script.month, fs::copy_options::recursive);
    const fs::path package = settings.res / "packages/src" / c.content;
    if (fs::exists(package)) {
        place.res = settings.res;
        place.content = place.writable / c.content;
        return place;
    }
    place.res = place.dir / "res";
    fs::create_directories(place.res);
    for (const fs::directory_entry& entry : fs::directory_iterator(settings.res)) {
        if (entry.path().filename() == c.content)
            fs::copy(entry.path(), place.res / c.content, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), place.res / entry.path().filename());
    }
    place.content = place.res / c.content;
    return place;
}

Run play(const Settings& settings, const Script& script, const Place& place, const std::vector<std::string>& steps,
         bool recordFiles) {
    const fs::path scriptFile = place.dir / "steps.txt";
    {
        std::ofstream out(scriptFile);
        out << "lenient on\n";
        for (const std::string& step : steps) out << step << '\n';
    }
    const fs::path files = place.dir / "files.txt";
    const fs::path suppressions = place.dir / "lsan.supp";
    std::ofstream(suppressions) << "leak:libfontconfig.so\n";
    std::string command = "cd " + quoted(place.dir.string()) + " && LSAN_OPTIONS=suppressions=" +
                          quoted(suppressions.string()) + " timeout " + std::to_string(settings.timeoutSeconds) + " " +
                          quoted(settings.program) + " --headless --log-level debug";
    for (const std::string& arg : script.args) command += " " + quoted(arg);
    command += " --writable-dir " + quoted(place.writable.string() + "/") + " --resource-dir " + quoted(place.res.string()) +
               " --screenshots " + quoted((place.dir / "shots").string()) + " --script " + quoted(scriptFile.string());
    if (recordFiles) command += " --record-files " + quoted(files.string());
    command += " 2>&1";
    Run run;
    const auto start = std::chrono::steady_clock::now();
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[8192];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.record = readText(place.writable / "UserInfolocal.json");
    if (recordFiles) run.filesRead = splitLines(readText(files));
    return run;
}

// Each stage's "GScore" and "Star" in a record, by GUUID.
std::map<std::string, std::pair<int, int>> stagesOf(const std::string& record) {
    std::map<std::string, std::pair<int, int>> out;
    rapidjson::Document doc;
    doc.Parse(record.c_str());
    if (!doc.IsObject() || !doc.HasMember("gameInfoDic") || !doc["gameInfoDic"].IsObject()) return out;
    auto number = [](const rapidjson::Value& stage, const char* key) {
        if (!stage.HasMember(key) || !stage[key].IsString()) return 0;
        return std::atoi(stage[key].GetString());
    };
    for (auto& month : doc["gameInfoDic"].GetObject()) {
        if (!month.value.IsObject()) continue;
        for (auto& week : month.value.GetObject()) {
            if (!week.value.IsObject() || !week.value.HasMember("GInf") || !week.value["GInf"].IsArray()) continue;
            for (auto& stage : week.value["GInf"].GetArray()) {
                if (!stage.IsObject() || !stage.HasMember("GUUID") || !stage["GUUID"].IsString()) continue;
                out[stage["GUUID"].GetString()] = {number(stage, "GScore"), number(stage, "Star")};
            }
        }
    }
    return out;
}

// The verdict of a damaged run: "" when it held.
std::string judge(const Case& c, const Run& before, const Run& run, std::string& how) {
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehavior"})
        if (run.has(report)) {
            std::size_t at = run.output.find(report);
            return "sanitizer report: " + run.output.substr(at, run.output.find('\n', at) - at);
        }
    if (run.status == 124) return "stuck: the run did not end in time";
    if (run.status != 0) return "crash: kids-desktop ended with status " + std::to_string(run.status);
    const auto was = stagesOf(before.record), now = stagesOf(run.record);
    for (const auto& [uuid, scoreStars] : now)
        if (scoreStars.first > 100) return "score above 100: stage " + uuid + " records " + std::to_string(scoreStars.first);
    for (const auto& [uuid, scoreStars] : was) {
        auto it = now.find(uuid);
        if (it == now.end() || it->second.first < scoreStars.first || it->second.second < scoreStars.second)
            return "record lost: stage " + uuid + " had " + std::to_string(scoreStars.first) + " and " +
                   std::to_string(scoreStars.second) + " stars";
    }
    // The round's end (every game logs its time) or the results' record of the stage (the pet
    // games' meter hands its round over to them).
    const bool results = run.has("gameTimeCount = ") || run.has("当前gameplist表月份周");
    const bool fault = run.has("data fault: ") && run.has("the stage's record stays as it was");
    const bool backAfterFault = run.has("back on the map after the data fault") || run.has("gone from the screen that opened it");
    if (fault) {
        auto it = now.find(c.stage), wasIt = was.find(c.stage);
        if (c.stage != "-" && it != now.end() && wasIt != was.end() && it->second != wasIt->second)
            return "record changed by a data fault: stage " + c.stage;
    }
    if (c.stage == "-") {
        how = fault ? "fault" : "played";
        return "";
    }
    if (fault && !backAfterFault) return "stuck: a data fault that did not bring the map back";
    if (!results && !fault) return "stuck: no results and no data-fault end";
    how = fault ? "fault" : "results";
    return "";
}

bool isPicture(const std::string& path) {
    auto ends = [&path](const char* tail) {
        const std::string t(tail);
        return path.size() >= t.size() && path.compare(path.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".png") || ends(".jpg");
}

// A 1 x 1 PNG of one transparent pixel, made with zlib so that its checksums are right.
std::string onePixelPng() {
    auto be32 = [](std::string& out, uLong v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
    };
    auto chunk = [&be32](std::string& out, const char* type, const std::string& data) {
        be32(out, data.size());
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    };
    std::string header;
    be32(header, 1);
    be32(header, 1);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    const unsigned char row[5] = {0, 0, 0, 0, 0};          // filter byte, then one transparent pixel
    Bytef packed[64];
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, row, sizeof row);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed), packedSize));
    chunk(png, "IEND", "");
    return png;
}

// One damaged run to make: the case, the file (relative to the content folder), how.
struct Job {
    const Case* c = nullptr;
    const Script* script = nullptr;
    const Run* before = nullptr;
    std::string file;
    bool shrink = false;
};

struct Outcome {
    std::string line;
    bool failed = false;
};

Outcome damage(const Settings& settings, const Job& job) {
    Place place = makePlace(settings, *job.c, *job.script);
    const fs::path target = place.content / job.file;
    std::error_code ec;
    fs::remove(target, ec);
    if (job.shrink) std::ofstream(target, std::ios::binary) << onePixelPng();
    Run run = play(settings, *job.script, place, job.script->all, false);
    std::string how;
    std::string verdict = judge(*job.c, *job.before, run, how);
    fs::remove_all(place.dir, ec);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", run.seconds);
    Outcome out;
    out.failed = !verdict.empty();
    out.line = job.c->name + " " + job.c->content + "/" + job.file + (job.shrink ? " 1x1: " : " removed: ") +
               (out.failed ? "FAILED " + verdict : "ok (" + how + ")") + " [" + seconds + "]";
    if (out.failed) {
        // The last lines of a failed run say what happened.
        std::vector<std::string> lines = splitLines(run.output);
        std::size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
        for (std::size_t i = from; i < lines.size(); ++i) out.line += "\n    | " + lines[i].substr(0, 300);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--jobs")
            settings.jobs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--every")
            settings.every = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--program")
            settings.program = value();
        else if (arg == "--res")
            settings.res = value();
        else if (arg == "--cases")
            settings.cases = value();
        else if (arg == "--help") {
            std::cout << "damaged_content [--jobs N] [--every K] [--program KIDS_DESKTOP] [--res DIR] [--cases FILE] [NAME...]\n";
            return 0;
        } else
            settings.only.insert(arg);
    }
    std::vector<Case> cases;
    std::string error;
    if (!readCases(settings, cases, error)) {
        std::cerr << "damaged_content: " << error << "\n";
        return 2;
    }
    if (!settings.only.empty())
        cases.erase(std::remove_if(cases.begin(), cases.end(), [&](const Case& c) { return !settings.only.count(c.name); }),
                    cases.end());
    if (cases.empty()) {
        std::cerr << "damaged_content: no case of that name\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::mutex mutex;
    int failures = 0;
    std::size_t runs = 0;
    std::vector<Script> scripts(cases.size());
    std::vector<Run> befores(cases.size());
    std::vector<Job> jobs;
    // The whole play first, and the map's own part: the files the case reads are the ones the
    // whole play read and the map's part did not, in its content folder.
    {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        std::vector<std::vector<std::string>> files(cases.size());
        for (int w = 0; w < settings.jobs; ++w)
            workers.emplace_back([&] {
                for (std::size_t i; (i = next++) < cases.size();) {
                    const Case& c = cases[i];
                    std::string why;
                    if (!readScript(settings, c, scripts[i], why)) {
                        std::lock_guard<std::mutex> lock(mutex);
                        std::cout << c.name << ": FAILED " << why << std::endl;
                        ++failures;
                        continue;
                    }
                    Place mapPlace = makePlace(settings, c, scripts[i]);
                    Run map = play(settings, scripts[i], mapPlace, scripts[i].toEnter, true);
                    Place wholePlace = makePlace(settings, c, scripts[i]);
                    Run whole = play(settings, scripts[i], wholePlace, scripts[i].all, true);
                    std::string how;
                    std::string verdict = judge(c, map, whole, how);
                    std::set<std::string> onMap;
                    for (const std::string& file : map.filesRead) {
                        std::string relative = file.rfind(mapPlace.content.string() + "/", 0) == 0
                                                   ? file.substr(mapPlace.content.string().size() + 1)
                                                   : "";
                        if (!relative.empty()) onMap.insert(relative);
                    }
                    for (const std::string& file : whole.filesRead) {
                        const std::string prefix = wholePlace.content.string() + "/";
                        if (file.rfind(prefix, 0) != 0) continue;
                        std::string relative = file.substr(prefix.size());
                        if (!onMap.count(relative)) files[i].push_back(relative);
                    }
                    befores[i] = map;
                    std::error_code ec;
                    fs::remove_all(mapPlace.dir, ec);
                    fs::remove_all(wholePlace.dir, ec);
                    std::lock_guard<std::mutex> lock(mutex);
                    runs += 2;
                    if (!verdict.empty() || files[i].empty()) {
                        std::cout << c.name << ": FAILED the whole content does not play: "
                                  << (verdict.empty() ? "it read no file of " + c.content : verdict) << std::endl;
                        std::vector<std::string> lines = splitLines(whole.output);
                        for (std::size_t k = lines.size() > 15 ? lines.size() - 15 : 0; k < lines.size(); ++k)
                            std::cout << "    | " << lines[k].substr(0, 300) << "\n";
                        ++failures;
                        files[i].clear();
                    } else {
                        std::cout << c.name << ": " << files[i].size() << " file(s) of " << c.content << " read, "
                                  << how << " in " << whole.seconds << " s" << std::endl;
                    }
                }
            });
        for (std::thread& w : workers) w.join();
        // In table order and each case's files sorted (the order they were read in varies with
        // the loading thread), so that --every picks the same runs each time.
        std::size_t counted = 0;
        auto add = [&](const Job& job) {
            if (counted++ % static_cast<std::size_t>(settings.every) == 0) jobs.push_back(job);
        };
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::sort(files[i].begin(), files[i].end());
            for (const std::string& file : files[i]) {
                add({&cases[i], &scripts[i], &befores[i], file, false});
                if (isPicture(file)) add({&cases[i], &scripts[i], &befores[i], file, true});
            }
        }
    }
    {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < settings.jobs; ++w)
            workers.emplace_back([&] {
                for (std::size_t i; (i = next++) < jobs.size();) {
                    Outcome out = damage(settings, jobs[i]);
                    std::lock_guard<std::mutex> lock(mutex);
                    ++runs;
                    if (out.failed) ++failures;
                    std::cout << out.line << std::endl;
                }
            });
        for (std::thread& w : workers) w.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "damaged content: " << cases.size() << " case(s), " << runs << " run(s), " << failures
              << " failed, in " << static_cast<int>(seconds) << " s with " << settings.jobs << " at a time" << std::endl;
    return failures == 0 ? 0 : 1;
}
