#pragma once

#include <memory>
#include <string>

namespace desktop {

/// The window and the sound of a windowed run (SDL2 and SDL2_mixer). They live in a module of
/// their own, loaded only when a window is asked for, so a headless start maps none of SDL's
/// libraries. The module takes the engine from the program, so both share one director and one
/// audio service.
class WindowSession {
public:
    virtual ~WindowSession() = default;
    /// One frame: window events and input, the director's frame, the frame shown. False once
    /// the window was closed.
    virtual bool stepFrame() = 0;
    /// Whether the arrow keys tilt the device (on by default); off while a script does.
    virtual void setKeyTilt(bool on) = 0;
};

/// Loads the module beside the program, opens a window of that size and gives the audio
/// service the SDL2_mixer backend. Null and a log line when the module cannot be loaded or no
/// window can be opened. Closing the session (its destruction) stops SDL. Main thread.
std::unique_ptr<WindowSession> openWindowSession(const std::string& title, int width, int height);

/// The module's entry, looked up by this name: what openWindowSession returns, or null.
using OpenWindowSessionEntry = WindowSession* (*)(const char* title, int width, int height);
inline constexpr const char* kOpenWindowSessionEntry = "kids_desktop_open_window_session";
/// The module's file name, in the program's folder.
inline constexpr const char* kWindowModuleFile = "kids-desktop-window.so";

}  // namespace desktop
