#pragma once

#include <string>

// The game's one sound service: which world's music plays, whether sound is on,
// and the fixed volume levels. Sound off never stops anything; it only turns
// the volumes down to 0, so the music comes back at its level when turned on.
class Sounds {
public:
    static Sounds* getInstance();

    // Starts the world's music unless it is already the one playing.
    void playBGMusic(int worldId);
    // Back from the background: the current world's track starts again.
    void resumeBGMusicAfterBG();
    // An ordinary effect (click, camera, book, sparkles, cheers) at 0.7.
    void playSound(const std::string& file);
    // "sounds/bell-<n>.mp3" at 0.2.
    void playPuzzleSound(int n);
    // "sounds/mar-<n>.mp3" at 0.2.
    void playAfricanPuzzleSound(int n);
    void setVolume(bool on);

    // The music level of `musicWorld` with sound on (0.85, 0.45, 0.45, else 0.6).
    static float musicLevelForWorld(int worldId);
    // "sounds/bg-polar.mp3" etc.; empty for a world without music.
    static std::string musicFileForWorld(int worldId);

    // World whose music was last started through playBGMusic; 0 before any.
    int musicWorld = 0;
    // Not stored between runs: the game logo turns it on at every launch.
    bool soundOn = false;

private:
    Sounds() = default;
    float currentMusicVolume() const;
    void playEffectAt(float level, const std::string& file);
    void startMusicOfCurrentWorld();
};
