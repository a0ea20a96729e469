/*
 * Filters music and effect requests through two stored on/off switches before they reach the
 * engine's audio. The switches are read when the single instance is built and then live in memory,
 * with each change written back to the key-value store. Playing, resuming and volume changes test
 * a switch, while pausing and stopping pass straight through, so sound can be silenced in either
 * state. A request refused while its switch is off is dropped, not queued. The voice queue at the
 * end talks to the engine directly and ignores both switches.
 */
#include "Utilities/AudioGlobal.h"

#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"

using engine::audio;

namespace {
constexpr const char* kMusicKey = "bBackgroundMusic";
constexpr const char* kEffectKey = "bEffect";
AudioGlobal* gInstance = nullptr;
}  // namespace

AudioGlobal* AudioGlobal::getInstance() {
    if (!gInstance) gInstance = new AudioGlobal();
    return gInstance;
}

void AudioGlobal::destroyInstance() {
    if (gInstance) gInstance->release();
    // Clearing the pointer makes the next getInstance build a new object, whose constructor also
    // sets both volumes again.
    gInstance = nullptr;
}

AudioGlobal::AudioGlobal() {
    audio().setMusicVolume(0.5f);
    audio().setEffectsVolume(1.0f);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    _musicOn = store->getBoolForKey(kMusicKey, true);
    _effectsOn = store->getBoolForKey(kEffectKey, true);
}

// --- Music ----------------------------------------------------------------------------------

void AudioGlobal::preloadBackgroundMusic(const std::string& path) {
    if (_musicOn) audio().preloadMusic(path);
}

void AudioGlobal::playBackgroundMusic(const std::string& path, bool loop) {
    if (_musicOn) audio().playMusic(path, loop);
}

void AudioGlobal::stopBackgroundMusic(bool releaseData) {
    audio().stopMusic(releaseData);
}

void AudioGlobal::pauseBackgroundMusic() {
    audio().pauseMusic();
}

void AudioGlobal::resumeBackgroundMusic() {
    if (_musicOn) audio().resumeMusic();
}

void AudioGlobal::rewindBackgroundMusic() {
    if (_musicOn) audio().rewindMusic();
}

bool AudioGlobal::willPlayBackgroundMusic() {
    return _musicOn && audio().willPlayMusic();
}

bool AudioGlobal::isBackgroundMusicPlaying() {
    return audio().isMusicPlaying();
}

float AudioGlobal::getBackgroundMusicVolume() {
    return _musicOn ? audio().getMusicVolume() : 0.f;
}

void AudioGlobal::setBackgroundMusicVolume(float volume) {
    // Dropped while music is off, so writing back the 0 that getBackgroundMusicVolume reports then
    // leaves the engine's own volume alone.
    if (_musicOn) audio().setMusicVolume(volume);
}

// --- Effects --------------------------------------------------------------------------------

float AudioGlobal::getEffectsVolume(bool force) {
    return (force || _effectsOn) ? audio().getEffectsVolume() : 0.f;
}

void AudioGlobal::setEffectsVolume(float volume, bool force) {
    if (force || _effectsOn) audio().setEffectsVolume(volume);
}

unsigned int AudioGlobal::playEffect(const std::string& path, bool loop, bool force, float pitch, float pan,
                                     float gain) {
    if (!force && !_effectsOn) return 0;
    return audio().playEffect(path, loop, pitch, pan, gain);
}

void AudioGlobal::preloadEffect(const std::string& path, bool force) {
    if (force || _effectsOn) audio().preloadEffect(path);
}

void AudioGlobal::unloadEffect(const std::string& path) {
    audio().unloadEffect(path);
}

void AudioGlobal::pauseEffect(unsigned int id) {
    audio().pauseEffect(id);
}

void AudioGlobal::resumeEffect(unsigned int id, bool force) {
    if (force || _effectsOn) audio().resumeEffect(id);
}

void AudioGlobal::stopEffect(unsigned int id) {
    audio().stopEffect(id);
}

void AudioGlobal::pauseAllEffects() {
    audio().pauseAllEffects();
}

void AudioGlobal::resumeAllEffects() {
    if (_effectsOn) audio().resumeAllEffects();
}

void AudioGlobal::stopAllEffects() {
    audio().stopAllEffects();
}

// --- Switches -------------------------------------------------------------------------------

void AudioGlobal::setBackgroundMusicEnabled(bool on) {
    // The flag must change before the resume below, because resumeBackgroundMusic tests it and
    // would otherwise ignore the call.
    _musicOn = on;
    engine::UserDefault::getInstance()->setBoolForKey(kMusicKey, on);
    if (on)
        resumeBackgroundMusic();
    else
        pauseBackgroundMusic();
}

void AudioGlobal::setEffectEnabled(bool on) {
    _effectsOn = on;
    engine::UserDefault::getInstance()->setBoolForKey(kEffectKey, on);
    if (on)
        resumeAllEffects();
    else
        pauseAllEffects();
}

// --- Voice queue ----------------------------------------------------------------------------

engine::Action* AudioGlobal::playEffects(engine::Node* node, float delay, const std::string& clip1,
                                         const std::string& clip2, const std::string& clip3,
                                         const std::string& clip4) {
    if (!node) {
        engine::log("AudioGlobal::playEffects: no node for the voice queue \"%s\"", clip1.c_str());
        return nullptr;
    }
    std::vector<std::string> queue{clip1, clip2};
    // With clip4 set, clip3 goes in even when empty, so that clip4 keeps its place. For clips a,
    // b, empty, d and a delay of 1 s, a plays at 1 s, b at 6 s, nothing at 11 s and d at 16 s.
    if (!clip4.empty()) {
        queue.push_back(clip3);
        queue.push_back(clip4);
    } else if (!clip3.empty()) {
        queue.push_back(clip3);
    }
    // Loads the clips after the first ahead of their turn. This goes straight to the engine, since
    // preloadEffect without force would skip it while effects are off.
    for (std::size_t i = 1; i < queue.size(); ++i)
        if (!queue[i].empty()) audio().preloadEffect(queue[i]);

    engine::Vector<engine::FiniteTimeAction*> steps;
    steps.pushBack(engine::DelayTime::create(delay));
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (i > 0) steps.pushBack(engine::DelayTime::create(kVoiceSpacing));
        // Each step owns a copy of its clip name, because the queue vector is gone by the time the
        // sequence runs. Nothing of the facade is captured, so the steps do not depend on its
        // lifetime.
        steps.pushBack(engine::CallFunc::create([clip = queue[i]]() {
            if (!clip.empty()) audio().playEffect(clip, false, 1.0f, 0.0f, 1.0f);
        }));
    }
    return node->runAction(engine::Sequence::create(steps));
}
