#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "tests/support/TempDir.h"
#include "tests/support/TestClips.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

using engine::MixerAudioEngine;

namespace {

// A short real mp3, made the way the game's own sounds are made.
bool makeTone(const TempDir& dir, const std::string& name, double seconds) {
    std::string out = dir.file(name);
    std::string secs = std::to_string(seconds);
    if (haveTool("ffmpeg"))
        return std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=" + secs +
                            " -c:a libmp3lame -q:a 5 '" + out + "'").c_str()) == 0;
    std::string wav = dir.file(name + ".wav");
    return std::system(("sox -n -r 44100 -c 1 '" + wav + "' synth " + secs + " sine 440 && lame --quiet -V5 '" +
                        wav + "' '" + out + "'").c_str()) == 0;
}

TEST(MixerAudio, PlaysRealMp3sAtTheSharedEffectsVolume) {
    if (!haveTool("ffmpeg") && !(haveTool("sox") && haveTool("lame"))) GTEST_SKIP() << "no mp3 encoder";
    TempDir dir;
    ASSERT_TRUE(makeTone(dir, "click.mp3", 2.0));
    ASSERT_TRUE(makeTone(dir, "bg.mp3", 1.0));
    engine::resetMissingResources();
    engine::FileUtils::shared().setAssetsRoot(dir.path());
    engine::FileUtils::shared().setSearchPaths({});

    auto audio = MixerAudioEngine::open();
    ASSERT_NE(audio, nullptr) << "SDL_AUDIODRIVER=dummy must give a device";

    audio->setEffectsVolume(0.7f);
    audio->playEffect("click.mp3", false, 1.0f, 0.0f, 1.0f);
    int first = audio->lastEffectChannel();
    ASSERT_GE(first, 0);
    audio->setEffectsVolume(0.2f);
    audio->playEffect("click.mp3", false, 1.0f, 0.0f, 1.0f);
    int second = audio->lastEffectChannel();
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(Mix_Playing(first));
    EXPECT_EQ(Mix_Volume(second, -1), 26);  // 0.2 × 128
    EXPECT_EQ(Mix_Volume(first, -1), 26);   // one volume for all: the change reached it
    // Sound off silences the effects that are playing, at once; a gain scales its own effect.
    audio->setEffectsVolume(0.0f);
    EXPECT_TRUE(Mix_Playing(first));
    EXPECT_EQ(Mix_Volume(first, -1), 0);
    EXPECT_EQ(Mix_Volume(second, -1), 0);
    audio->setEffectsVolume(1.0f);
    audio->playEffect("click.mp3", false, 1.0f, 0.0f, 0.5f);
    const int half = audio->lastEffectChannel();
    ASSERT_GE(half, 0);
    EXPECT_EQ(Mix_Volume(half, -1), 64);
    audio->setEffectsVolume(0.7f);
    EXPECT_EQ(Mix_Volume(half, -1), 45);   // 0.7 × 0.5 × 128
    EXPECT_EQ(Mix_Volume(first, -1), 90);

    audio->setMusicVolume(0.45f);
    audio->playMusic("bg.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 58);
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(engine::missingResourceCount(), 0u);

    // A missing file plays nothing, is reported once, and stops the old track.
    audio->playMusic("bg.mp3", true);
    audio->playEffect("gone.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(audio->lastEffectChannel(), -1);
    audio->playEffect("gone.mp3", false, 1.0f, 0.0f, 1.0f);
    audio->playMusic("gone-too.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(engine::missingResourceCount(), 2u);

    // Replacing a backend with a fresh one: closing the old must not take the
    // device from the new.
    auto next = MixerAudioEngine::open();
    ASSERT_NE(next, nullptr);
    audio.reset();
    next->playEffect("click.mp3", false, 1.0f, 0.0f, 1.0f);
    ASSERT_GE(next->lastEffectChannel(), 0);
    EXPECT_TRUE(Mix_Playing(next->lastEffectChannel()));
}

}  // namespace
