#include "engine/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundFiles.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "audio";
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
int mixLevel(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(kTag, "no audio: %s", SDL_GetError());
        return nullptr;
    }
    // MP3 comes in through libmpg123; without it music files would not load.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) logf(kTag, "no mp3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf(kTag, "cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    std::unique_ptr<MixerAudioEngine> engine(new MixerAudioEngine());
    Mix_VolumeMusic(mixLevel(engine->musicVolume_));
    return engine;
}

MixerAudioEngine::~MixerAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, c] : chunks_) if (c) Mix_FreeChunk(c);
    for (auto& [name, m] : musics_) if (m) Mix_FreeMusic(m);
    // Both are counted, so a second engine opened before this one closes
    // keeps its device. The decoders stay loaded until the process ends.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* MixerAudioEngine::music(const std::string& file) {
    auto it = musics_.find(file);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    std::string path = resolveSoundFile(file);
    if (!path.empty()) {
        m = Mix_LoadMUS(path.c_str());
        if (!m) logf(kTag, "cannot decode %s: %s", file.c_str(), Mix_GetError());
    }
    musics_.emplace(file, m);
    return m;
}

Mix_Chunk* MixerAudioEngine::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string path = resolveSoundFile(file);
    if (!path.empty()) {
        c = Mix_LoadWAV(path.c_str());
        if (!c) logf(kTag, "cannot decode %s: %s", file.c_str(), Mix_GetError());
    }
    chunks_.emplace(file, c);
    return c;
}

void MixerAudioEngine::preloadMusic(const std::string& file) { music(file); }

void MixerAudioEngine::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (!m) {
        // The old track would otherwise go on under a scene that asked for another.
        Mix_HaltMusic();
        return;
    }
    Mix_VolumeMusic(mixLevel(musicVolume_));
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) logf(kTag, "cannot play %s: %s", file.c_str(), Mix_GetError());
}

void MixerAudioEngine::stopMusic() { Mix_HaltMusic(); }
void MixerAudioEngine::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioEngine::resumeMusic() { Mix_ResumeMusic(); }
bool MixerAudioEngine::isMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void MixerAudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    Mix_VolumeMusic(mixLevel(musicVolume_));
}

void MixerAudioEngine::preloadEffect(const std::string& file) { chunk(file); }

int MixerAudioEngine::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    // Every channel busy: grow rather than cut a sound off.
    int count = Mix_AllocateChannels(-1);
    Mix_AllocateChannels(count + 8);
    return Mix_GroupAvailable(-1);
}

void MixerAudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                  float gain) {
    lastChannel_ = -1;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    int channel = freeChannel();
    if (channel < 0) return;
    // The level is fixed on the channel before the sound starts, so the mixer
    // never plays a first block at a stale volume.
    const float g = std::isnan(gain) ? 0.0f : std::max(0.0f, gain);
    if (channel >= static_cast<int>(gains_.size())) gains_.resize(static_cast<std::size_t>(channel) + 1, 1.0f);
    gains_[static_cast<std::size_t>(channel)] = g;
    Mix_Volume(channel, mixLevel(effectsVolume_ * g));
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    lastChannel_ = Mix_PlayChannel(channel, c, loop ? -1 : 0);
    if (lastChannel_ < 0) logf(kTag, "cannot play %s: %s", file.c_str(), Mix_GetError());
}

void MixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    // One effects volume for every effect: sound off silences what plays already.
    for (std::size_t channel = 0; channel < gains_.size(); ++channel) {
        const int c = static_cast<int>(channel);
        if (Mix_Playing(c)) Mix_Volume(c, mixLevel(effectsVolume_ * gains_[channel]));
    }
}

}  // namespace engine
