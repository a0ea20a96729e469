#pragma once

#include "ui/VideoDecoder.h"

namespace engine::ui::detail {

/// Videos decoded with FFmpeg.
const VideoBackend* ffmpegVideoBackend();

}  // namespace engine::ui::detail
