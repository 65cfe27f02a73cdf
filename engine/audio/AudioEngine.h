#pragma once

#include <memory>
#include <string>

namespace engine {

// One looping background-music channel and fire-and-forget effects with one
// shared effects volume. File names are resource names ("sounds/click.mp3"),
// resolved through the file utilities. A missing file plays nothing and is
// logged once. The backend (SDL_mixer, or a recording one for tests and
// headless runs) is chosen at start-up; game code only sees this interface.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    static AudioEngine& shared();
    // Installs the backend; the previous one is destroyed.
    static void install(std::unique_ptr<AudioEngine> engine);

    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // 0..1
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Plays once (or looping) at the current effects volume times `gain`.
    virtual void playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
};

}  // namespace engine
