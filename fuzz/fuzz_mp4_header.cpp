// Feeds bytes to the video player's MP4 header reader: it must never read outside the bytes,
// and a duration it reports must be a real number of seconds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/ui/VideoPlayer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double seconds = -1.0;
    if (engine::ui::VideoPlayer::readMp4Duration(data, size, seconds)) {
        if (!(seconds >= 0.0) || !std::isfinite(seconds)) std::abort();
    }
    return 0;
}
