/*
 * Plays one music track and many overlapping sound effects through SDL_mixer, or hands out a
 * silent backend when no audio device opens. An effect request goes through a cache of decoded
 * sounds keyed by full path, then takes a mixer channel. Callers hold ids, not channels, because
 * the mixer reuses channels; one table maps channel to id, another id to channel, and the two must
 * change together. Volumes are kept here as well, so they can be applied again to new sounds.
 */
#include "engine/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "engine/SilentAudioBackend.h"

namespace engine {

namespace {
// The pool starts here and doubles when full: 32, 64, then 128.
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;
// Decoded effects not playing are kept up to this many bytes, least recently used going first:
// every voice line of the year would otherwise stay decoded (about 10 MiB a minute of sound).
constexpr std::size_t kEffectBudgetBytes = 4u << 20;

// The negated test also sends NaN to 0, which a plain volume <= 0 would let through. With the
// mixer's maximum of 128, 0.5 becomes 64.
int mixerVolume(float volume) {
    if (!(volume > 0.f)) return 0;
    return volume >= 1.f ? MIX_MAX_VOLUME : static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

float clamp01(float v) { return !(v > 0.f) ? 0.f : (v > 1.f ? 1.f : v); }
}  // namespace

struct SdlMixerAudioBackend::Impl {
    // These flags record how far open() got, so the destructor undoes only the steps that were
    // taken.
    bool audioSubsystem = false;
    bool mixerInit = false;
    bool deviceOpen = false;

    Mix_Music* music = nullptr;
    std::string musicPath;
    bool musicLoop = false;
    float musicVolume = 1.f;

    struct Effect {
        Mix_Chunk* chunk = nullptr;
        // Value of useCounter at the last request; the smallest one is the oldest.
        uint64_t lastUse = 0;
    };
    std::map<std::string, Effect> chunks;
    std::size_t chunkBytes = 0;
    uint64_t useCounter = 0;
    std::vector<unsigned int> channelIds;  // the effect id on each channel, 0 when free
    std::vector<float> channelGain;
    // An entry can outlast a sound that ended by itself; it goes when the channel is reused or the
    // sound is stopped.
    std::map<unsigned int, int> idChannel;
    unsigned int nextId = 1;
    float effectsVolume = 1.f;

    /// The channel of a live id, or -1.
    int channelOf(unsigned int id) const {
        // The id must also still stand in the channel's slot, so an id whose channel has passed to
        // another sound gives -1.
        auto it = idChannel.find(id);
        if (it == idChannel.end()) return -1;
        int ch = it->second;
        return (ch >= 0 && ch < static_cast<int>(channelIds.size()) && channelIds[ch] == id) ? ch : -1;
    }

    // Asking for the loaded path again returns the same music without interrupting it. Another
    // path halts and frees the old music before loading, so after a failed load no music is held.
    Mix_Music* loadMusic(const std::string& fullPath) {
        if (music && musicPath == fullPath) return music;
        freeMusic();
        music = Mix_LoadMUS(fullPath.c_str());
        if (!music) {
            log("audio: cannot load music \"%s\": %s", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
        musicPath = fullPath;
        return music;
    }

    void freeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
        musicPath.clear();
    }

    Mix_Chunk* loadChunk(const std::string& fullPath) {
        auto it = chunks.find(fullPath);
        if (it != chunks.end()) {
            // A fresh stamp on a hit keeps a sound in regular use from being the next one freed.
            it->second.lastUse = ++useCounter;
            return it->second.chunk;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) {
            log("audio: cannot load effect \"%s\": %s", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
        // The new entry's stamp equals useCounter, which is how trimChunks() knows to spare it;
        // the chunk returned below therefore stays valid.
        chunks[fullPath] = Effect{chunk, ++useCounter};
        chunkBytes += chunk->alen;
        trimChunks();
        return chunk;
    }

    bool isPlaying(const Mix_Chunk* chunk) const {
        // Paused channels count as playing.
        for (int ch = 0; ch < static_cast<int>(channelIds.size()); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
        return false;
    }

    void freeChunk(std::map<std::string, Effect>::iterator it) {
        // The size is read from the chunk, so it must be subtracted before the chunk is freed.
        chunkBytes -= it->second.chunk->alen;
        Mix_FreeChunk(it->second.chunk);
        chunks.erase(it);
    }

    // Frees the least recently used effects until the budget holds; never one that plays or
    // the one just asked for.
    void trimChunks() {
        // Three idle sounds of 2 MiB each make 6 MiB when the third loads; the oldest goes, and
        // the loop ends at exactly 4 MiB.
        while (chunkBytes > kEffectBudgetBytes) {
            auto oldest = chunks.end();
            for (auto it = chunks.begin(); it != chunks.end(); ++it) {
                if (it->second.lastUse == useCounter || isPlaying(it->second.chunk)) continue;
                if (oldest == chunks.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
            }
            // Everything left is playing or just requested, so the total may stay over the budget
            // until a later load trims again.
            if (oldest == chunks.end()) return;
            freeChunk(oldest);
        }
    }

    // The sound's own gain and the common volume multiply: 0.5 and 0.5 give 0.25, a mixer volume
    // of 32.
    void applyChannelVolume(int ch) { Mix_Volume(ch, mixerVolume(effectsVolume * channelGain[ch])); }

    void resizeChannels(int count) {
        // The tables follow the count the mixer reports, which may be less than was asked for.
        count = Mix_AllocateChannels(count);
        channelIds.resize(static_cast<std::size_t>(count), 0);
        channelGain.resize(static_cast<std::size_t>(count), 1.f);
    }
};

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::create() {
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // When open() fails, the backend is destroyed on return and its destructor undoes the partial
    // opening.
    if (backend->open()) return backend;
    log("audio: no audio device; sound is off");
    return std::make_unique<SilentAudioBackend>();
}

SdlMixerAudioBackend::SdlMixerAudioBackend() : _impl(std::make_unique<Impl>()) {}

bool SdlMixerAudioBackend::open() {
    Impl& d = *_impl;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio init failed: %s", SDL_GetError());
        return false;
    }
    d.audioSubsystem = true;
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    d.mixerInit = true;
    // A missing decoder is only logged; sounds in other formats can still play.
    if ((got & wanted) != wanted) {
        log("audio: SDL_mixer lacks a decoder (mp3 %s, ogg %s): %s", (got & MIX_INIT_MP3) ? "yes" : "no",
            (got & MIX_INIT_OGG) ? "yes" : "no", Mix_GetError());
    }
    // 1024 sample frames at 44100 Hz are about 23 ms of sound per buffer.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        return false;
    }
    d.deviceOpen = true;
    d.resizeChannels(kInitialChannels);
    return true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Impl& d = *_impl;
    if (d.deviceOpen) {
        // Channels are halted and music and chunks freed while the device is still open; the
        // libraries are then shut down in the reverse order of opening.
        Mix_HaltChannel(-1);
        d.freeMusic();
        while (!d.chunks.empty()) d.freeChunk(d.chunks.begin());
        Mix_CloseAudio();
    }
    if (d.mixerInit) Mix_Quit();
    if (d.audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path, const std::string& fullPath) {
    _impl->loadMusic(fullPath);
}

void SdlMixerAudioBackend::playMusic(const std::string& path, const std::string& fullPath, bool loop) {
    Impl& d = *_impl;
    Mix_Music* music = d.loadMusic(fullPath);
    if (!music) return;
    Mix_HaltMusic();
    // Kept so that rewindMusic() can restart with the same looping.
    d.musicLoop = loop;
    Mix_VolumeMusic(mixerVolume(d.musicVolume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        log("audio: cannot play music \"%s\": %s", fullPath.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // Without releaseData the music stays loaded, and playing the same path again needs no new
    // load.
    if (releaseData) _impl->freeMusic();
}

void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void SdlMixerAudioBackend::rewindMusic() {
    Impl& d = *_impl;
    // Stopped music stays stopped; paused music counts as playing here and is restarted.
    if (!d.music || !Mix_PlayingMusic()) return;
    Mix_HaltMusic();
    Mix_PlayMusic(d.music, d.musicLoop ? -1 : 0);
}

// Mix_PlayingMusic is true for paused music too, hence the second test.
bool SdlMixerAudioBackend::isMusicPlaying() { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    _impl->musicVolume = clamp01(volume);
    Mix_VolumeMusic(mixerVolume(_impl->musicVolume));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path, const std::string& fullPath) {
    _impl->loadChunk(fullPath);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path, const std::string& fullPath) {
    Impl& d = *_impl;
    auto it = d.chunks.find(fullPath);
    if (it == d.chunks.end()) return;
    // A chunk must not be freed under a channel that still reads it, so each channel playing it,
    // looped or paused, is halted first.
    for (int ch = 0; ch < static_cast<int>(d.channelIds.size()); ++ch) {
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
    }
    d.freeChunk(it);
}

std::size_t SdlMixerAudioBackend::getEffectBytes() const { return _impl->chunkBytes; }

std::size_t SdlMixerAudioBackend::getEffectBudgetBytes() { return kEffectBudgetBytes; }

// Returns the new sound's id, or 0 when the load fails or no channel can be had.
unsigned int SdlMixerAudioBackend::playEffect(const EffectRequest& request) {
    Impl& d = *_impl;
    Mix_Chunk* chunk = d.loadChunk(request.fullPath);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
    // With no free channel the pool is doubled and the play tried once more; at 128 channels the
    // request fails instead.
    if (ch < 0 && static_cast<int>(d.channelIds.size()) < kMaxChannels) {
        d.resizeChannels(static_cast<int>(d.channelIds.size()) * 2);
        ch = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
    }
    if (ch < 0 || ch >= static_cast<int>(d.channelIds.size())) {
        log("audio: no free channel for \"%s\": %s", request.path.c_str(), Mix_GetError());
        return 0;
    }
    unsigned int id = d.nextId++;
    // Skips 0 when the counter wraps, since 0 means failure to callers and an empty slot in
    // channelIds.
    if (d.nextId == 0) d.nextId = 1;
    // The slot may still name a sound that ended by itself. If id 7 finished on channel 3 and id
    // 12 now takes it, 7 is dropped here, so idChannel does not grow with every sound played.
    if (d.channelIds[ch] != 0) d.idChannel.erase(d.channelIds[ch]);
    d.channelIds[ch] = id;
    d.idChannel[id] = ch;

    d.channelGain[ch] = clamp01(request.gain);
    d.applyChannelVolume(ch);
    float pan = std::isnan(request.pan) ? 0.f : (request.pan < -1.f ? -1.f : (request.pan > 1.f ? 1.f : request.pan));
    // Panning only lowers the far side: 0.5 gives left 128 and right 255, -1 gives 255 and 0, and
    // the centre leaves both at 255.
    auto left = static_cast<Uint8>(std::lround(255.f * (pan > 0.f ? 1.f - pan : 1.f)));
    auto right = static_cast<Uint8>(std::lround(255.f * (pan < 0.f ? 1.f + pan : 1.f)));
    Mix_SetPanning(ch, left, right);
    return id;
}

void SdlMixerAudioBackend::pauseEffect(unsigned int id) {
    int ch = _impl->channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlMixerAudioBackend::resumeEffect(unsigned int id) {
    int ch = _impl->channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlMixerAudioBackend::stopEffect(unsigned int id) {
    Impl& d = *_impl;
    int ch = d.channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Both tables are cleared, so the id is dead at once and later calls with it do nothing.
    d.channelIds[ch] = 0;
    d.idChannel.erase(id);
}

void SdlMixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void SdlMixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

void SdlMixerAudioBackend::stopAllEffects() {
    Impl& d = *_impl;
    Mix_HaltChannel(-1);
    std::fill(d.channelIds.begin(), d.channelIds.end(), 0u);
    d.idChannel.clear();
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned int id) {
    int ch = _impl->channelOf(id);
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    Impl& d = *_impl;
    d.effectsVolume = clamp01(volume);
    // Sounds already playing change too, each keeping its own gain.
    for (int ch = 0; ch < static_cast<int>(d.channelIds.size()); ++ch) d.applyChannelVolume(ch);
}

}  // namespace engine
