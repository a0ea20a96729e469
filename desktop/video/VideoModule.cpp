// The video module's entry: FFmpeg's backend for the program that loads it.
#include "platform/ffmpeg/FfmpegVideo.h"
#include "video/VideoModule.h"

extern "C" __attribute__((visibility("default"))) const engine::ui::detail::VideoBackend*
kids_desktop_video_backend() {
    return engine::ui::detail::ffmpegVideoBackend();
}
