#include "DesktopApp.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "AppLifecycle.h"
#include "HostMethods.h"
#include "LogLevels.h"
#include "PlanetStart.h"
#include "TutorialsDone.h"
#include "UILayer/ParentalGate.h"
#include "HostResolver.h"
#include "MainLayer.h"
#include "Script.h"
#include "UrlOpener.h"
#include "WindowModule.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "devserver/DevServer.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SilentAudioBackend.h"
#include "engine/SoftwareRenderer.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int signal) {
    gStopSignal = signal;
}

ServiceHosts gAppHosts;

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string newDeviceId() {
    std::random_device source;
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char* hex = "0123456789abcdef";
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : id) {
        if (c == 'x') c = hex[nibble(source)];
        if (c == 'y') c = hex[8 + nibble(source) % 4];
    }
    return id;
}

std::vector<std::string> giftList(const std::string& text) {
    std::vector<std::string> gifts;
    std::stringstream list(text);
    std::string gift;
    while (std::getline(list, gift, ','))
        if (!gift.empty()) gifts.push_back(gift);
    return gifts;
}

// The demo (its back end in-process, the close date not given) is played today: its close date
// moves to a year from today unless the real dates are asked for.
void demoDates(DesktopSettings& s, bool demoBackEnd) {
    if (!demoBackEnd || s.realDates || s.closeAppTime != Global::closeAppTime) return;
    std::string today = Global::getSystemTimeYearMonthDay();
    std::string later = std::to_string(std::stoi(today.substr(0, 4)) + 1) + today.substr(4);
    engine::log("kids-desktop: demo close date %s, after today %s (--real-dates keeps %s)", later.c_str(),
                today.c_str(), s.closeAppTime.c_str());
    s.closeAppTime = later;
}

// The dev back end for the hosts the settings leave open. Its data stays in the writable
// directory, so saved records outlive a run.
std::unique_ptr<devserver::DevServer> startDevServer(DesktopSettings& s) {
    ServiceHosts& h = s.hosts;
    if (h.fallbackPackageFiles.empty()) h.fallbackPackageFiles = h.packageFiles;
    bool apiOpen = h.account.empty() || h.content.empty() || h.log.empty();
    // The plain-HTTP listener stands in for the file servers and the game initialisation server.
    bool filesOpen = h.packageFiles.empty() || h.fallbackPackageFiles.empty() || h.gameInit.empty();
    if (!s.devServer || (!apiOpen && !filesOpen)) return nullptr;

    devserver::Options options;
    options.dataDir = s.writableDir + "devserver";
    options.filesPort = filesOpen ? 0 : -1;
    options.demoGifts = giftList(s.devGifts);
    options.log = [](const std::string& line) { engine::log("devserver: %s", line.c_str()); };
    auto server = std::make_unique<devserver::DevServer>(options);
    if (!server->start()) {
        engine::log("kids-desktop: the dev back end did not start; hosts not given stay empty");
        return nullptr;
    }
    if (!s.devServerScripts.empty() && !server->loadScripts(readWhole(s.devServerScripts)))
        engine::log("kids-desktop: the scripts of %s are not JSON scripts with a path each; none loaded",
                    s.devServerScripts.c_str());
    std::string api = "127.0.0.1:" + std::to_string(server->apiPort());
    for (std::string* host : {&h.account, &h.content, &h.log})
        if (host->empty()) *host = api;
    if (filesOpen) {
        std::string files = withSlash(server->filesBaseUrl());
        if (h.packageFiles.empty()) h.packageFiles = files;
        if (h.fallbackPackageFiles.empty()) h.fallbackPackageFiles = files;
        if (h.gameInit.empty()) h.gameInit = "127.0.0.1:" + std::to_string(server->filesPort());
    }
    engine::log("kids-desktop: dev back end at %s, package files in %s", server->apiBaseUrl().c_str(),
                server->filesDir().c_str());

    if (apiOpen) {
        if (s.caFile.empty()) {
            s.caFile = server->caFile();
        } else {
            // Both the given authorities and the dev back end's must be trusted.
            std::string combined = options.dataDir + "/trusted-ca.pem";
            std::ofstream out(combined, std::ios::binary | std::ios::trunc);
            out << readWhole(s.caFile) << "\n" << readWhole(server->caFile());
            if (out)
                s.caFile = combined;
            else
                engine::log("kids-desktop: cannot write %s; trusting %s only", combined.c_str(),
                            s.caFile.c_str());
        }
    }
    return server;
}

// The child's records, tokens and device id are the owner's alone: everything the app writes is
// made owner-only (folders 0700, files 0600), and a folder or top-level file left readable by a
// run before this is closed up.
void makePrivate(const std::string& writableDir) {
    ::umask(077);
    std::error_code error;
    fs::permissions(writableDir, fs::perms::owner_all, error);
    for (const auto& entry : fs::directory_iterator(writableDir, error)) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, error);
    }
}

bool isMonthName(const std::string& month) {
    for (const std::string& name : s_MonthStr)
        if (name == month) return true;
    return false;
}

// Writes and removes a small file: a folder on a read-only mount or a full disk fails here.
bool canWriteIn(const std::string& dir, std::string& why) {
    std::string probe = dir + ".kids-desktop-write-test";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const std::string block(4096, 'k');
    bool written = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()) && ::fsync(fd) == 0;
    int err = errno;
    written = ::close(fd) == 0 && written;
    if (!written) why = std::strerror(err ? err : errno);
    ::unlink(probe.c_str());
    return written;
}

// The resource tree must be there before any folder is made; the writable folder is made and
// must take files. False with the reason: a bad setting.
bool prepareFolders(DesktopSettings& s, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(s.resourceDir, ec)) {
        error = "the resource folder " + s.resourceDir + " does not exist";
        return false;
    }
    if (s.writableDir.empty()) s.writableDir = defaultWritableDir();
    s.writableDir = withSlash(s.writableDir);
    fs::create_directories(s.writableDir, ec);
    if (!fs::is_directory(s.writableDir, ec)) {
        error = "cannot make the writable directory " + s.writableDir +
                (ec ? " (" + ec.message() + ")" : std::string(" (not a folder)"));
        return false;
    }
    std::string why;
    if (!canWriteIn(s.writableDir, why)) {
        error = "the writable directory " + s.writableDir + " cannot be written (" + why + ")";
        return false;
    }
    makePrivate(s.writableDir);
    s.resourceDir = withSlash(fs::absolute(s.resourceDir, ec).lexically_normal().string());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(s.writableDir);
    // The app adds "res" (against the resource root) and the writable directory after this, so
    // a tree holding "res/" works as well as one holding the resources themselves.
    files->setResourceRoot(s.resourceDir);
    files->addSearchPath(s.resourceDir);
    return true;
}

// The settings the command line could not check alone; false with the reason.
bool checkSettings(const DesktopSettings& s, std::vector<ScriptStep>& steps, std::string& error) {
    if (!s.script.empty() && !loadScript(s.script, steps, error)) return false;
    if (s.headless && s.script.empty() && s.frames == 0) {
        error = "--headless needs a --script or a --frames limit";
        return false;
    }
    if (!s.openMonth.empty() && !isMonthName(s.openMonth)) {
        error = "--open-month wants a month name (September ... August), not \"" + s.openMonth + "\"";
        return false;
    }
    if (!s.start.empty() && s.start != "logo" && s.start != "planets") {
        error = "--start wants logo or planets, not \"" + s.start + "\"";
        return false;
    }
    if (!parentalgate::pinCode(s.gateCode)) {
        error = "--gate-code wants three different digits, not \"" + s.gateCode + "\"";
        return false;
    }
    return true;
}

int badSetting(const std::string& reason) {
    std::fputs(badSettingLine(reason).c_str(), stderr);
    return kExitUsage;
}

// Frames until the window closes, the script ends, the limit is reached or a stop signal.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    /// One frame; false when the loop must end.
    virtual bool step() = 0;
    /// Seconds since the loop began.
    virtual double now() = 0;
};

// On the manual clock a frame waits this long at most for work in flight (a request, a
// download, an unpacking, a picture decoded ahead) to move on before its clock moves.
constexpr std::chrono::milliseconds kLongestHold{2000};

class HeadlessLoop : public FrameLoop {
public:
    explicit HeadlessLoop(engine::ManualClock* clock)
        : _runner(clock ? std::make_unique<engine::HeadlessRunner>(clock)
                        : std::make_unique<engine::HeadlessRunner>()) {
        if (clock) _runner->setHoldWhileWorkInFlight(kLongestHold);
    }
    bool step() override {
        _runner->stepFrame();
        if (_paced) holdToWallClock();
        return true;
    }
    double now() override { return _runner->getTimeRun(); }
    /// On the manual clock: holds each frame until the wall clock has caught up with it (a run
    /// that falls behind is not rushed to catch up), or lets frames run as fast as they go,
    /// each waiting only for work in flight to move on.
    void setPacedByWall(bool paced) {
        if (!_runner->usesManualClock() || paced == _paced) return;
        _paced = paced;
        _runner->setHoldWhileWorkInFlight(paced ? std::chrono::milliseconds(0) : kLongestHold);
        _anchorWall = std::chrono::steady_clock::now();
        _anchorRun = _runner->getTimeRun();
    }

private:
    void holdToWallClock() {
        auto due = _anchorWall + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(_runner->getTimeRun() - _anchorRun));
        auto now = std::chrono::steady_clock::now();
        if (due > now) {
            std::this_thread::sleep_until(due);
        } else {
            _anchorWall = now;
            _anchorRun = _runner->getTimeRun();
        }
    }

    std::unique_ptr<engine::HeadlessRunner> _runner;
    bool _paced = false;
    std::chrono::steady_clock::time_point _anchorWall;
    double _anchorRun = 0;
};

class WindowLoop : public FrameLoop {
public:
    explicit WindowLoop(WindowSession& window) : _window(window), _start(engine::clock::monotonicSeconds()) {}
    bool step() override { return _window.stepFrame(); }
    double now() override { return engine::clock::monotonicSeconds() - _start; }

private:
    WindowSession& _window;
    double _start;
};

// Today (or the day "yyyymmdd") at "HH:MM" local time (now's time of day when not given), or
// now when neither is given.
int64_t clockStartMicros(const std::string& clockStart, const std::string& clockDate) {
    int64_t now = engine::clock::wallMicros();
    if (clockStart.size() != 5 && clockDate.size() != 8) return now;
    std::time_t seconds = static_cast<std::time_t>(now / 1000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    if (clockDate.size() == 8) {
        local.tm_year = std::stoi(clockDate.substr(0, 4)) - 1900;
        local.tm_mon = std::stoi(clockDate.substr(4, 2)) - 1;
        local.tm_mday = std::stoi(clockDate.substr(6, 2));
    }
    if (clockStart.size() == 5) {
        local.tm_hour = std::stoi(clockStart.substr(0, 2));
        local.tm_min = std::stoi(clockStart.substr(3, 2));
    }
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local)) * 1000000;
}

// Opens the month's stage map over the first screen, with the record of the user id stored
// ("local" when none is): a child can play a month without an account.
bool openMonthAtLaunch(const std::string& month, bool tutorialsDone, const std::string& starsBefore) {
    if (Global::loadString("userid", "").empty()) Global::saveString("local", "userid");
    Global* global = Global::getInstance();
    global->getUserDataManager()->initDataForJson("");
    if (tutorialsDone) markTutorialsDone();
    if (!starsBefore.empty() && !starStagesBefore(month, starsBefore)) return false;
    global->setCurMonthStr(month.c_str());
    engine::Scene* scene = MainLayer::createScene();
    if (!scene) return false;
    engine::Director::getInstance()->replaceScene(scene);
    engine::log("kids-desktop: opened the %s map", month.c_str());
    return true;
}

}  // namespace

void passServiceHostsToApp(const ServiceHosts& hosts) {
    gAppHosts = hosts;
    engine::log("service hosts: account %s, content %s, log %s, game init %s, packages %s, fallback %s",
                hosts.account.c_str(), hosts.content.c_str(), hosts.log.c_str(), hosts.gameInit.c_str(),
                hosts.packageFiles.c_str(), hosts.fallbackPackageFiles.c_str());
    // Hosts not given keep the app's own defaults.
    ::ServiceHosts& app = serviceHosts();
    auto give = [](std::string& to, const std::string& from) {
        if (!from.empty()) to = from;
    };
    give(app.account, hosts.account);
    give(app.content, hosts.content);
    give(app.log, hosts.log);
    give(app.gameInit, hosts.gameInit);
    give(app.packageFiles, hosts.packageFiles);
    give(app.fallbackFiles, hosts.fallbackPackageFiles);
}

const ServiceHosts& serviceHostsOfApp() {
    return gAppHosts;
}

std::string keptDeviceId(const std::string& writableDir) {
    std::string path = withSlash(writableDir) + "device-id";
    std::string kept = readWhole(path);
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' '))
        kept.pop_back();
    if (!kept.empty()) return kept;
    std::string id = newDeviceId();
    if (!engine::FileUtils::getInstance()->writeStringToFile(id + "\n", path))
        engine::log("kids-desktop: the device id %s is not kept (cannot write %s)", id.c_str(), path.c_str());
    return id;
}

std::unique_ptr<WindowSession> openWindowSession(const std::string& title, int width, int height) {
    std::error_code error;
    fs::path module = fs::read_symlink("/proc/self/exe", error).parent_path() / kWindowModuleFile;
    // Kept loaded to the end of the process: SDL's libraries do not unload cleanly.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        engine::log("kids-desktop: cannot load the window module: %s", ::dlerror());
        return nullptr;
    }
    auto open = reinterpret_cast<OpenWindowSessionEntry>(::dlsym(handle, kOpenWindowSessionEntry));
    if (!open) {
        engine::log("kids-desktop: the window module %s has no entry %s", module.c_str(), kOpenWindowSessionEntry);
        return nullptr;
    }
    return std::unique_ptr<WindowSession>(open(title.c_str(), width, height));
}

// The files the run read, one a line, for --record-files.
static bool writeFoundFiles(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& file : engine::FileUtils::getInstance()->getFoundFiles()) out << file << '\n';
    if (out) return true;
    engine::logAt(engine::LogLevel::Quiet, "kids-desktop: the files read could not be written to %s", path.c_str());
    return false;
}

int runApp(DesktopSettings s) {
    engine::LogLevel level = engine::LogLevel::Info;
    logLevelNamed(s.logLevel, level);
    engine::setLogLevel(level);
    engine::LogClassifier previousClassifier = engine::setLogClassifier(levelOfLine);

    std::vector<ScriptStep> steps;
    std::string error;
    if (!checkSettings(s, steps, error) || !prepareFolders(s, error)) return badSetting(error);
    if ((!s.clockStart.empty() || !s.clockDate.empty()) && (!s.headless || s.realtime))
        engine::log("kids-desktop: --clock-start and --clock-date move only the manual clock of a headless run; ignored");
    if (s.deviceId.empty()) s.deviceId = keptDeviceId(s.writableDir);

    bool apiFromSettings = !s.hosts.account.empty() && !s.hosts.content.empty() && !s.hosts.log.empty();
    std::unique_ptr<devserver::DevServer> devServer = startDevServer(s);
    if (devServer) {
        // The demo month packages are what the dev back end's file server offers.
        int copied = copyDemoPackages(s.resourceDir, devServer->filesDir());
        engine::log("kids-desktop: %d demo package file(s) put in %s", copied, devServer->filesDir().c_str());
    }
    demoDates(s, devServer && !apiFromSettings);
    passServiceHostsToApp(s.hosts);
    if (!s.caFile.empty()) engine::HttpClient::getInstance()->setExtraCaFile(s.caFile);
    Global::suspend4MonthTime = s.suspend4MonthTime;
    Global::videoToPemaruTime = s.videoToPemaruTime;
    Global::closeAppTime = s.closeAppTime;

    HostAnswers answers = unameAnswers();
    answers.appVersion = s.appVersion;
    answers.carrier = s.carrier;
    if (!s.deviceName.empty()) answers.deviceName = s.deviceName;
    if (!s.systemVersion.empty()) answers.systemVersion = s.systemVersion;
    UrlOpener opener(s.urlOpener);
    HostResolver resolver;
    auto hostMethods = std::make_unique<HostMethods>(answers, opener, resolver);
    engine::log("kids-desktop: resources %s, writable %s", s.resourceDir.c_str(), s.writableDir.c_str());

    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    if (!s.recordFiles.empty()) engine::FileUtils::getInstance()->setRecordingFoundFiles(true);
    engine::Director* director = engine::Director::getInstance();
    std::optional<engine::ManualClock> manualClock;
    std::unique_ptr<WindowSession> window;
    std::unique_ptr<FrameLoop> loop;
    if (s.headless) {
        if (!s.realtime) {
            manualClock.emplace(clockStartMicros(s.clockStart, s.clockDate));
            engine::clock::setSource(&*manualClock);
        }
        director->setFrameSize(
            engine::Size(static_cast<float>(s.frameWidth), static_cast<float>(s.frameHeight)));
        engine::audio().setBackend(std::make_unique<engine::SilentAudioBackend>());
        loop = std::make_unique<HeadlessLoop>(manualClock ? &*manualClock : nullptr);
    } else {
        window = openWindowSession("kids-learning", s.frameWidth, s.frameHeight);
        if (!window) {
            engine::logAt(engine::LogLevel::Quiet, "kids-desktop: no window could be opened; --headless runs without a display");
            return kExitFailed;
        }
        loop = std::make_unique<WindowLoop>(*window);
    }

    // The host creates the application object, hands over what it knows, then launches it.
    auto app = std::make_unique<AppLifecycle>();
    engine::HostBridge::callNativeEntry(Global::kHandOverDeviceId, s.deviceId);
    engine::HostBridge::callNativeEntry(Global::kHandOverClientCode, s.clientCode);
    app->initGLContextAttrs();
    int status = kExitOk;
    if (!app->applicationDidFinishLaunching()) {
        engine::logAt(engine::LogLevel::Quiet, "kids-desktop: the app did not launch");
        status = kExitFailed;
    }
    if (status == kExitOk && !s.openMonth.empty() && !openMonthAtLaunch(s.openMonth, s.tutorialsDone, s.starsBefore)) {
        engine::logAt(engine::LogLevel::Quiet, "kids-desktop: the %s map could not be opened", s.openMonth.c_str());
        status = kExitFailed;
    }
    if (status == kExitOk && s.start == "planets" && !startOnPlanets(devServer.get(), s.tutorialsDone))
        status = kExitFailed;

    engine::SoftwareRenderer shots;
    shots.setThreadCount(0);
    ScriptPlayer::Hooks hooks;
    hooks.background = [&app] { app->applicationDidEnterBackground(); };
    hooks.foreground = [&app] { app->applicationWillEnterForeground(); };
    hooks.screenshot = [&](const std::string& name) {
        engine::Scene* scene = director->getRunningScene();
        if (!scene) return false;
        std::error_code error;
        fs::create_directories(s.screenshotDir, error);
        std::string path = (fs::path(s.screenshotDir) / (name + ".png")).string();
        shots.renderScene(scene);
        if (!shots.saveFrame(path)) return false;
        engine::log("screenshot %s", path.c_str());
        return true;
    };
    // A window and --realtime already go by the wall clock.
    hooks.pace = [&loop, &s](bool real) {
        if (s.headless) static_cast<HeadlessLoop&>(*loop).setPacedByWall(real);
    };
    // A script that tilts the device is its accelerometer: the keys' samples would undo it.
    if (window) {
        for (const ScriptStep& step : steps)
            if (step.kind == ScriptStep::Kind::Tilt) {
                window->setKeyTilt(false);
                engine::log("kids-desktop: the script tilts the device, the arrow keys do not");
                break;
            }
    }
    ScriptPlayer player(std::move(steps), hooks);
    bool scripted = !s.script.empty();

    long frames = 0;
    while (status == kExitOk && !gStopSignal) {
        if (scripted) {
            player.beforeFrame(loop->now());
            if (player.finished()) break;
        }
        if (!loop->step()) break;
        if (s.frames > 0 && ++frames >= s.frames) break;
    }
    if (gStopSignal) engine::logAt(engine::LogLevel::Quiet, "kids-desktop: stopped by signal %d", static_cast<int>(gStopSignal));
    if (player.failed()) status = kExitFailed;
    if (!s.recordFiles.empty() && !writeFoundFiles(s.recordFiles)) status = kExitFailed;

    // Sound goes before SDL does; the scene tree before the services it may still call.
    engine::audio().reset();
    window.reset();  // stops SDL
    engine::Director::destroyInstance();
    hostMethods.reset();
    engine::HttpClient::destroyInstance();
    // Replies the network thread handed over before it stopped: their tasks only free them now.
    engine::MainThreadQueue::instance().runPending();
    if (devServer) devServer->stop();
    app.reset();
    if (manualClock) engine::clock::setSource(nullptr);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    engine::setLogClassifier(previousClassifier);
    engine::setLogLevel(engine::LogLevel::Info);
    return status;
}

}  // namespace desktop
