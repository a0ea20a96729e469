// kids-desktop's video backend: the module beside the program, loaded when a video opens and
// let go when the last one closes, so FFmpeg's libraries are mapped only while a video plays.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "ui/VideoDecoder.h"
#include "video/VideoModule.h"

#if defined(__SANITIZE_ADDRESS__)
#define KIDS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIDS_LEAK_CHECKED 1
#endif
#endif

namespace engine::ui::detail {

namespace {

#ifdef KIDS_LEAK_CHECKED
// Under LeakSanitizer the module stays: FFmpeg's libraries leave a few hundred bytes of their own
// start-up allocations behind at each unload, reported then against no module at all.
constexpr bool kUnloads = false;
#else
constexpr bool kUnloads = true;
#endif

// Main thread only, as the videos are.
void* gModule = nullptr;
const VideoBackend* gLoaded = nullptr;
int gOpenVideos = 0;
bool gToldWhy = false;

const VideoBackend* load() {
    if (gLoaded) return gLoaded;
    std::error_code error;
    std::filesystem::path module =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / desktop::kVideoModuleFile;
    gModule = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!gModule) {
        if (!std::exchange(gToldWhy, true)) engine::log("kids-desktop: cannot load the video module: %s", ::dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<desktop::VideoBackendEntry>(::dlsym(gModule, desktop::kVideoBackendEntry));
    gLoaded = entry ? entry() : nullptr;
    if (!gLoaded) {
        if (!std::exchange(gToldWhy, true))
            engine::log("kids-desktop: the video module %s has no entry %s", module.c_str(), desktop::kVideoBackendEntry);
        ::dlclose(gModule);
        gModule = nullptr;
    }
    return gLoaded;
}

void unloadIfUnused() {
    if (!kUnloads || gOpenVideos > 0 || !gModule) return;
    gLoaded = nullptr;
    ::dlclose(std::exchange(gModule, nullptr));
}

// The module's backend, with the module held while a video is open.
const VideoBackend kCounted = {
    [](const char* path, std::string* why) -> void* {
        const VideoBackend* backend = load();
        if (!backend) {
            *why = "the video module cannot be loaded";
            return nullptr;
        }
        void* video = backend->open(path, why);
        if (video) ++gOpenVideos;
        unloadIfUnused();
        return video;
    },
    [](void* video) {
        gLoaded->close(video);
        --gOpenVideos;
        unloadIfUnused();
    },
    [](void* video, int* width, int* height, double* duration) { gLoaded->describe(video, width, height, duration); },
    [](void* video, double seconds, uint32_t* pixels) { return gLoaded->advanceTo(video, seconds, pixels); },
    [](void* video) { gLoaded->rewind(video); },
    [](const char* path, std::vector<int16_t>* samples, std::string* why) {
        const VideoBackend* backend = load();
        if (!backend) {
            *why = "the video module cannot be loaded";
            return false;
        }
        bool decoded = backend->decodeSound(path, samples, why);
        unloadIfUnused();
        return decoded;
    },
};

}  // namespace

const VideoBackend* videoBackend() { return &kCounted; }

}  // namespace engine::ui::detail
