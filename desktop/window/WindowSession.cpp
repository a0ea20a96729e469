// The window module of kids-desktop: the SDL2 window and the SDL2_mixer sound, built apart
// from the program and loaded only by windowed runs.
#include <SDL.h>

#include "WindowModule.h"
#include "engine/Audio.h"
#include "engine/DesktopWindow.h"
#include "engine/SdlMixerAudioBackend.h"

namespace {

class SdlWindowSession : public desktop::WindowSession {
public:
    explicit SdlWindowSession(std::unique_ptr<engine::DesktopWindow> window) : _window(std::move(window)) {}
    ~SdlWindowSession() override {
        // Sound goes before SDL does.
        engine::audio().reset();
        _window.reset();
        SDL_Quit();
    }
    bool stepFrame() override { return _window->stepFrame(); }
    void setKeyTilt(bool on) override { _window->setKeyTilt(on); }

private:
    std::unique_ptr<engine::DesktopWindow> _window;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) desktop::WindowSession* kids_desktop_open_window_session(
    const char* title, int width, int height) {
    engine::DesktopWindowOptions options;
    options.title = title;
    options.width = width;
    options.height = height;
    std::unique_ptr<engine::DesktopWindow> window = engine::DesktopWindow::open(options);
    if (!window) return nullptr;
    engine::audio().setBackend(engine::SdlMixerAudioBackend::create());
    return new SdlWindowSession(std::move(window));
}
