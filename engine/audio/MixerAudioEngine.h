#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The real sound: SDL_mixer with one looping music channel and effects on
// the remaining channels. Decoded sounds stay cached by file name for the
// whole run (the game has a few dozen short ones). The effects volume is set
// on a channel before its effect starts, and a change of it reaches the
// effects already playing too (each at the volume times its own gain), so
// turning the sound off silences them. Pitch is not supported and ignored.
class MixerAudioEngine final : public AudioEngine {
public:
    // Opens the audio device; null (with the reason logged) when there is none.
    // Headless runs need SDL_AUDIODRIVER=dummy: SDL does not fall back to it.
    static std::unique_ptr<MixerAudioEngine> open();
    ~MixerAudioEngine() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    void playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    // Channel of the last effect started, or -1 (tests).
    int lastEffectChannel() const { return lastChannel_; }

private:
    MixerAudioEngine() = default;
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    int freeChannel();

    std::map<std::string, Mix_Music*> musics_;  // null: the file could not be loaded
    std::map<std::string, Mix_Chunk*> chunks_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<float> gains_;  // by channel: the gain of the effect it plays
    int lastChannel_ = -1;
};

}  // namespace engine
