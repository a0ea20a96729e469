// FFmpeg linked into the program: a program that wants its libraries loaded only when a video
// plays defines `videoBackend` itself and leaves this out.
#include "platform/ffmpeg/FfmpegVideo.h"

namespace engine::ui::detail {

const VideoBackend* videoBackend() { return ffmpegVideoBackend(); }

}  // namespace engine::ui::detail
