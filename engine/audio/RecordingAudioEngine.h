#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// One audio call as heard: "volume" is the effective level (the music volume
// for music, the effects volume at the moment of the play times the gain for
// an effect, the new level for a volume change).
struct AudioRecord {
    double time = 0.0;
    std::string op;  // "music" "effect" "music-volume" "effects-volume" "pause" "resume" "preload" "stop"
    std::string file;
    float volume = 0.0f;
    bool loop = false;
    bool missing = false;  // the file was not found, so nothing was heard
    std::string path;      // the file found for it, under the assets root ("hd/sounds/click.mp3")
};

// Records every call with the game time, and forwards it to another backend
// when one is given (a window run that both plays and logs). Alone it is the
// silent backend of headless runs and tests. Optionally writes each record as
// one JSON line: {"t", "op", "file", "volume", "loop"} (+ "missing": true, or
// + "path": the file the search paths found for the name).
class RecordingAudioEngine final : public AudioEngine {
public:
    using TimeSource = std::function<double()>;

    explicit RecordingAudioEngine(TimeSource time = {}, std::unique_ptr<AudioEngine> inner = nullptr);
    ~RecordingAudioEngine() override;

    // Starts writing JSON lines to `path` (truncated). False when it cannot be opened.
    bool openLog(const std::string& path);

    const std::vector<AudioRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    AudioEngine* inner() const { return inner_.get(); }
    const std::string& currentMusic() const { return music_; }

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

private:
    void record(std::string op, const std::string& file, float volume, bool loop, bool missing = false,
                std::string path = {});
    // Looks the file up and records the call with what was found.
    void recordPlay(std::string op, const std::string& file, float volume, bool loop);

    TimeSource time_;
    std::unique_ptr<AudioEngine> inner_;
    std::vector<AudioRecord> records_;
    std::ofstream log_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
