/*
 * Makes no sound, but works out from the monotonic clock which music and effects would still be
 * playing. Each Playing holds the seconds remaining and the moment they began to count down;
 * pausing and resuming adjust these two values. Nothing runs in the background, so a sound's end
 * is noticed only when a method checks for it.
 */
#include "engine/SilentAudioBackend.h"

#include "engine/Clock.h"

namespace engine {

// A paused sound has used up none of its remaining time, however long the pause lasts.
bool SilentAudioBackend::finished(Playing& p, double now) {
    double played = p.paused ? 0.0 : now - p.since;
    return played >= p.remaining;
}

// Banks the time already played. With 5 seconds remaining since 10, a pause at 12 leaves 3; a
// resume at 20 then ends the sound at 23.
void SilentAudioBackend::pause(Playing& p, double now) {
    if (p.paused || finished(p, now)) return;
    p.remaining -= now - p.since;
    p.paused = true;
}

void SilentAudioBackend::resume(Playing& p, double now) {
    // Without this check, resuming a running sound would restart its countdown and lengthen it.
    if (!p.paused) return;
    p.paused = false;
    p.since = now;
}

void SilentAudioBackend::dropFinished() {
    double now = clock::monotonicSeconds();
    for (auto it = _effects.begin(); it != _effects.end();) {
        // The iterator returned by erase is used because the erased one is no longer valid.
        it = finished(it->second, now) ? _effects.erase(it) : std::next(it);
    }
}

void SilentAudioBackend::preloadMusic(const std::string& path, const std::string& fullPath) {
    _musicPath = fullPath;
}

void SilentAudioBackend::playMusic(const std::string& path, const std::string& fullPath, bool loop) {
    startMusic(fullPath, loop);
}

void SilentAudioBackend::startMusic(const std::string& fullPath, bool loop) {
    _musicPath = fullPath;
    _musicActive = true;
    _musicLoop = loop;
    _music = Playing{};
    _music.fullPath = fullPath;
    _music.loop = loop;
    // Only a one-shot gets a set duration; a looping track keeps the default of Playing.
    if (!loop) _music.remaining = _musicDuration;
    _music.since = clock::monotonicSeconds();
}

void SilentAudioBackend::stopMusic(bool releaseData) {
    _musicActive = false;
    if (releaseData) _musicPath.clear();
}

void SilentAudioBackend::pauseMusic() {
    if (_musicActive) pause(_music, clock::monotonicSeconds());
}

void SilentAudioBackend::resumeMusic() {
    if (_musicActive) resume(_music, clock::monotonicSeconds());
}

// Restarting builds a fresh Playing, so paused music runs again after a rewind. Music that was
// stopped or has run out stays silent.
void SilentAudioBackend::rewindMusic() {
    if (!_musicActive || finished(_music, clock::monotonicSeconds())) return;
    startMusic(_musicPath, _musicLoop);
}

bool SilentAudioBackend::isMusicPlaying() {
    return _musicActive && !_music.paused && !finished(_music, clock::monotonicSeconds());
}

// Ends every active play of the file, matched by resolved path, so different spellings that
// resolve alike are all covered.
void SilentAudioBackend::unloadEffect(const std::string& path, const std::string& fullPath) {
    for (auto it = _effects.begin(); it != _effects.end();) {
        it = it->second.fullPath == fullPath ? _effects.erase(it) : std::next(it);
    }
}

unsigned int SilentAudioBackend::playEffect(const EffectRequest& request) {
    dropFinished();
    unsigned int id = _nextId++;
    // Skips 0 when the counter wraps, since AudioEngine uses 0 for an effect that did not start.
    if (_nextId == 0) _nextId = 1;
    Playing p;
    p.fullPath = request.fullPath;
    p.loop = request.loop;
    if (!request.loop) p.remaining = _effectDuration;
    p.since = clock::monotonicSeconds();
    _effects[id] = p;
    return id;
}

void SilentAudioBackend::pauseEffect(unsigned int id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) pause(it->second, clock::monotonicSeconds());
}

void SilentAudioBackend::resumeEffect(unsigned int id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) resume(it->second, clock::monotonicSeconds());
}

void SilentAudioBackend::stopEffect(unsigned int id) { _effects.erase(id); }

void SilentAudioBackend::pauseAllEffects() {
    double now = clock::monotonicSeconds();
    for (auto& [id, p] : _effects) pause(p, now);
}

void SilentAudioBackend::resumeAllEffects() {
    double now = clock::monotonicSeconds();
    for (auto& [id, p] : _effects) resume(p, now);
}

void SilentAudioBackend::stopAllEffects() { _effects.clear(); }

bool SilentAudioBackend::isEffectPlaying(unsigned int id) {
    auto it = _effects.find(id);
    // The end must be checked here, because finished effects stay in the map until dropFinished
    // runs.
    return it != _effects.end() && !it->second.paused && !finished(it->second, clock::monotonicSeconds());
}

std::size_t SilentAudioBackend::activeEffectCount() {
    dropFinished();
    return _effects.size();
}

}  // namespace engine
