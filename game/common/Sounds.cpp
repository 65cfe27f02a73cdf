/*
 * Maps a world id to a music track and level, and plays effects at fixed levels, all through the
 * shared audio engine. The single instance holds two pieces of state, the current world and the
 * on/off switch, and the music volume is worked out from them each time rather than stored. A new
 * world is recorded first, then its volume is set, then its track is loaded and looped.
 */
#include "common/Sounds.h"

#include "common/Defaults.h"
#include "common/WorldInfo.h"
#include "engine/audio/AudioEngine.h"

namespace {
constexpr float kEffectLevel = 0.7f;
constexpr float kPuzzleLevel = 0.2f;
// Before any world's music has started.
constexpr float kNoWorldMusicLevel = 0.6f;
}  // namespace

Sounds* Sounds::getInstance() {
    static Sounds instance;
    return &instance;
}

float Sounds::musicLevelForWorld(int worldId) {
    const WorldInfo* world = WorldInfo::find(worldId);
    return world ? world->musicLevel : kNoWorldMusicLevel;
}

std::string Sounds::musicFileForWorld(int worldId) {
    const WorldInfo* world = WorldInfo::find(worldId);
    return world ? world->music : std::string();
}

float Sounds::currentMusicVolume() const { return soundOn ? musicLevelForWorld(musicWorld) : 0.0f; }

void Sounds::startMusicOfCurrentWorld() {
    auto& audio = engine::AudioEngine::shared();
    audio.setMusicVolume(currentMusicVolume());
    std::string file = musicFileForWorld(musicWorld);
    if (file.empty()) return;  // no world chosen yet: nothing to play
    audio.preloadMusic(file);
    audio.playMusic(file, true);
}

void Sounds::playBGMusic(int worldId) {
    // musicWorld starts at 0, so a first call with 0 also ends here.
    if (worldId == musicWorld) return;  // keeps playing, not restarted
    musicWorld = worldId;
    startMusicOfCurrentWorld();
}

// Goes round playBGMusic on purpose: its same-world check would return without restarting the
// track.
void Sounds::resumeBGMusicAfterBG() { startMusicOfCurrentWorld(); }

void Sounds::playEffectAt(float level, const std::string& file) {
    auto& audio = engine::AudioEngine::shared();
    // One effects volume for all effects: set it for this kind before playing.
    audio.setEffectsVolume(soundOn ? level : 0.0f);
    audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void Sounds::playSound(const std::string& file) { playEffectAt(kEffectLevel, file); }

void Sounds::playPuzzleSound(int n) {
    playEffectAt(kPuzzleLevel, "sounds/bell-" + Defaults::convert_to_string(n) + ".mp3");
}

void Sounds::playAfricanPuzzleSound(int n) {
    playEffectAt(kPuzzleLevel, "sounds/mar-" + Defaults::convert_to_string(n) + ".mp3");
}

// The switch is stored first because currentMusicVolume reads it: in world 2, turning sound on
// gives 0.45 and turning it off gives 0.
void Sounds::setVolume(bool on) {
    soundOn = on;
    auto& audio = engine::AudioEngine::shared();
    audio.setMusicVolume(currentMusicVolume());
    audio.setEffectsVolume(on ? kEffectLevel : 0.0f);
}
