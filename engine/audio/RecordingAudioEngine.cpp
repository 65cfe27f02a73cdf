/*
 * Turns each playback or volume call into an AudioRecord, kept in memory and, while a log is open,
 * written as a JSON line; the call then goes on to the inner backend if there is one. Calls that
 * name a file pass through recordPlay(), which looks the file up first; the others go straight to
 * record(). Volumes and music state are also tracked here, so queries have an answer without an
 * inner backend.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundFiles.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
// NaN is caught first because std::clamp() would hand it back unchanged.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// Six decimals keep 0.45 readable as 0.45 in the log instead of 0.449999988.
double tidy(double v) { return std::round(v * 1e6) / 1e6; }
}  // namespace

RecordingAudioEngine::RecordingAudioEngine(TimeSource time, std::unique_ptr<AudioEngine> inner)
    : time_(std::move(time)), inner_(std::move(inner)) {
    // Start from the inner backend's levels, so records made before any volume change show the
    // level really in use.
    if (inner_) {
        musicVolume_ = inner_->musicVolume();
        effectsVolume_ = inner_->effectsVolume();
    }
}

RecordingAudioEngine::~RecordingAudioEngine() = default;

bool RecordingAudioEngine::openLog(const std::string& path) {
    // An open stream cannot be opened again, so the old log is closed first; clear() drops the
    // failbit that close() sets when nothing was open.
    log_.close();
    log_.clear();
    log_.open(path, std::ios::out | std::ios::trunc);
    return log_.is_open();
}

void RecordingAudioEngine::record(std::string op, const std::string& file, float volume, bool loop,
                                  bool missing, std::string path) {
    AudioRecord r{time_ ? time_() : 0.0, std::move(op), file, volume, loop, missing, std::move(path)};
    if (log_.is_open()) {
        nlohmann::json line = {{"t", tidy(r.time)}, {"op", r.op},           {"file", r.file},
                               {"volume", tidy(r.volume)}, {"loop", r.loop}};
        if (missing) line["missing"] = true;
        if (!r.path.empty()) line["path"] = r.path;
        // One flushed line per call: a crashed or still-running game keeps its log.
        log_ << line.dump() << std::endl;
    }
    // Comes last because it empties r; playMusic() reads the new entry back from the end of the
    // list.
    records_.push_back(std::move(r));
}

void RecordingAudioEngine::recordPlay(std::string op, const std::string& file, float volume, bool loop) {
    const std::string found = resolveSoundFile(file);
    std::string path;
    if (!found.empty()) {
        // Compares path text only, without touching the disk: root "/g/assets" and found
        // "/g/assets/hd/a.mp3" give "hd/a.mp3".
        const std::filesystem::path root = std::filesystem::path(FileUtils::shared().assetsRoot()).lexically_normal();
        path = std::filesystem::path(found).lexically_relative(root).string();
    }
    record(std::move(op), file, volume, loop, found.empty(), std::move(path));
}

void RecordingAudioEngine::preloadMusic(const std::string& file) {
    recordPlay("preload", file, musicVolume_, false);
    if (inner_) inner_->preloadMusic(file);
}

void RecordingAudioEngine::playMusic(const std::string& file, bool loop) {
    recordPlay("music", file, musicVolume_, loop);
    // Must directly follow recordPlay(), while its record is still the last one.
    const bool missing = records_.back().missing;
    if (inner_) inner_->playMusic(file, loop);
    // A missing track stops the old one, as the mixer does, and plays nothing.
    music_ = missing ? std::string() : file;
    musicPlaying_ = !missing;
    musicPaused_ = false;
}

void RecordingAudioEngine::stopMusic() {
    // music_ is not cleared on a stop, so currentMusic() goes on naming the last track.
    record("stop", music_, musicVolume_, false);
    if (inner_) inner_->stopMusic();
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudioEngine::pauseMusic() {
    record("pause", music_, musicVolume_, false);
    if (inner_) inner_->pauseMusic();
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeMusic() {
    record("resume", music_, musicVolume_, false);
    if (inner_) inner_->resumeMusic();
    musicPaused_ = false;
}

bool RecordingAudioEngine::isMusicPlaying() const {
    if (inner_) return inner_->isMusicPlaying();
    // Without an inner backend no track ends by itself: one played without looping counts as
    // playing until it is stopped, paused or replaced by a missing one.
    return musicPlaying_ && !musicPaused_;
}

void RecordingAudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    record("music-volume", "", musicVolume_, false);
    if (inner_) inner_->setMusicVolume(musicVolume_);
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
    recordPlay("preload", file, effectsVolume_, false);
    if (inner_) inner_->preloadEffect(file);
}

void RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    // The logged level is capped, the forwarded gain is not: volume 0.5 with gain 3 logs 1, and
    // the inner backend still gets 3.
    recordPlay("effect", file, clamp01(effectsVolume_ * gain), loop);
    if (inner_) inner_->playEffect(file, loop, pitch, pan, gain);
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    record("effects-volume", "", effectsVolume_, false);
    if (inner_) inner_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
