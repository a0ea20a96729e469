/*
 * Keeps one shared AnimationCache, built on the first getInstance and built anew if asked for
 * after destroyInstance.
 */
#include "engine/AnimationCache.h"

namespace engine {
namespace {
AnimationCache* gInstance = nullptr;
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!gInstance) gInstance = new AnimationCache();
    return gInstance;
}

void AnimationCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

}  // namespace engine
