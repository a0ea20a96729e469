#pragma once

namespace engine::ui::detail {
struct VideoBackend;
}

namespace desktop {

/// Video decoding (FFmpeg) lives in a module beside the program, loaded while a video is open:
/// the rest of a run maps none of FFmpeg's libraries. The module's entry, looked up by this
/// name, returns its backend.
using VideoBackendEntry = const engine::ui::detail::VideoBackend* (*)();
inline constexpr const char* kVideoBackendEntry = "kids_desktop_video_backend";
/// The module's file name, in the program's folder.
inline constexpr const char* kVideoModuleFile = "kids-desktop-video.so";

}  // namespace desktop
