#pragma once

namespace engine {

/// Frame animations by name. The app only ever destroys it, so that is all it offers.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    /// Drops the cache and every animation in it. Main thread only.
    static void destroyInstance();

private:
    AnimationCache() = default;
};

}  // namespace engine
