// Skeleton JSON and atlas text from outside: the bytes before the first 0 byte are the JSON,
// the rest the atlas. A skeleton that loads is also played through every animation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The static's initializer runs on the first input alone, which switches the log off once per
    // process.
    static bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;

    const char* text = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(bytes, 0, size);
    // For 10 bytes with the first 0 at index 4, the JSON gets bytes 0 to 3 and the atlas bytes 5
    // to 9. Without a 0 byte both readers get the whole input.
    size_t jsonSize = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) : size;
    std::string json(text, jsonSize);
    std::string atlasText = zero ? std::string(text + jsonSize + 1, size - jsonSize - 1) : std::string(text, size);

    // Read before the JSON can end the run, so the atlas parser sees input even when the skeleton
    // is refused.
    auto atlas = engine::SkeletonAtlas::fromText(atlasText);
    auto data = engine::SkeletonData::fromJson(json, 1.0f);
    if (!data) return 0;

    engine::SkeletonAnimationState state(data);
    int track = 0;
    // Animations rotate over tracks 0 to 2, so a fourth one replaces what is set on track 0. The
    // counter's low bits vary the looping and the queue delay, which is negative for counters 0
    // and 1 and 0.5 for 2 and 3.
    for (const engine::SkeletonAnimationData& animation : data->animations) {
        state.setAnimation(track % 3, animation.name, (track & 1) != 0);
        state.addAnimation(track % 3, animation.name, false, (track & 2) ? 0.5f : -0.1f);
        ++track;
    }
    for (int i = 0; i < 8; ++i) state.update(0.25f);
    for (const engine::SkeletonSkin& skin : data->skins) state.setSkin(skin.name);
    for (std::size_t slot = 0; slot < data->slots.size(); ++slot) {
        // The lookup runs with the last skin set and may find nothing; corners are computed just
        // for region attachments, and with an atlas.
        const engine::SkeletonAttachment* a = state.findAttachment(static_cast<int>(slot), data->slots[slot].attachment);
        if (a && a->type == engine::AttachmentType::Region && atlas) {
            data->regionCorners(static_cast<int>(slot), *a, atlas->findRegion(a->path));
        }
    }
    return 0;
}
