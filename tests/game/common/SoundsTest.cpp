/*
 * Checks which tracks, effects and volumes Sounds sends to the audio engine, with a recorder
 * installed in place of real playback. Each test drives the shared Sounds object and then reads
 * the recorder's list of operations, filtered by kind and in the order they came. As that object
 * outlives a single test, the fixture resets it before each one, and the table tests reset it
 * again for each row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Sounds.h"
#include "engine/audio/RecordingAudioEngine.h"

using engine::AudioRecord;
using engine::RecordingAudioEngine;

namespace {

class SoundsTest : public ::testing::Test {
protected:
    // Leaves world 0, sound off and an empty record list. The order matters: the recorder is
    // installed before Sounds is reset, and the records are cleared last so that the reset's own
    // calls are not counted by a test.
    void SetUp() override {
        auto recorder = std::make_unique<RecordingAudioEngine>();
        // The plain pointer has to be taken before the move below, which leaves recorder null.
        audio = recorder.get();
        engine::AudioEngine::install(std::move(recorder));
        // The service is one static for the whole run: bring it back to its start state.
        sounds = Sounds::getInstance();
        if (sounds->musicWorld != 0) sounds->playBGMusic(0);
        sounds->setVolume(false);
        audio->clearRecords();
    }

    std::vector<AudioRecord> ops(const std::string& op) const {
        std::vector<AudioRecord> out;
        for (const auto& r : audio->records())
            if (r.op == op) out.push_back(r);
        return out;
    }
    // Gives -1 when no music volume was recorded, so that a missing call can't pass for the 0.0
    // expected with sound off.
    float lastMusicVolume() const {
        auto v = ops("music-volume");
        return v.empty() ? -1.0f : v.back().volume;
    }

    // Not owned here: ownership went to AudioEngine::install. Each SetUp points it at a new
    // recorder.
    RecordingAudioEngine* audio = nullptr;
    Sounds* sounds = nullptr;
};

// The level depends on the world, 0.6 being the one for worlds without a track, and sound off
// turns it to 0. With sound off the track is still started, silently, so that it is there when
// sound comes back.
TEST_F(SoundsTest, MusicVolumeTableByWorldAndSoundFlag) {
    struct Case {
        int world;
        bool on;
        float volume;
        const char* file;  // "" for a world without music
    };
    const Case cases[] = {
        {1, true, 0.85f, "sounds/bg-polar.mp3"},     {2, true, 0.45f, "sounds/bg-african.mp3"},
        {3, true, 0.45f, "sounds/bg-halloween.mp3"}, {4, true, 0.6f, ""},
        {-1, true, 0.6f, ""},                        {1, false, 0.0f, "sounds/bg-polar.mp3"},
        {2, false, 0.0f, "sounds/bg-african.mp3"},   {4, false, 0.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << (c.on ? " on" : " off"));
        // Run by hand for each row, since gtest calls it only once per test. Without it a row
        // would start from the world and sound flag of the row before.
        SetUp();
        sounds->setVolume(c.on);
        // Drops the volume change made by setVolume, so the level read below must come from
        // playBGMusic itself.
        audio->clearRecords();
        sounds->playBGMusic(c.world);
        EXPECT_EQ(sounds->musicWorld, c.world);
        EXPECT_FLOAT_EQ(lastMusicVolume(), c.volume);
        auto music = ops("music");
        if (*c.file) {
            // Guards the index below. A failed ASSERT leaves the whole test, so the remaining rows
            // are not run.
            ASSERT_EQ(music.size(), 1u);
            EXPECT_EQ(music[0].file, c.file);
            EXPECT_TRUE(music[0].loop);
            EXPECT_FLOAT_EQ(music[0].volume, c.volume);
            auto preload = ops("preload");
            ASSERT_EQ(preload.size(), 1u);
            EXPECT_EQ(preload[0].file, c.file);
        } else {
            EXPECT_TRUE(music.empty());
        }
    }
}

TEST_F(SoundsTest, SameWorldKeepsPlayingAnotherWorldSwitches) {
    sounds->setVolume(true);
    sounds->playBGMusic(2);
    sounds->playBGMusic(2);
    // The second call for world 2 must add no record, otherwise the track would begin again from
    // its start.
    ASSERT_EQ(ops("music").size(), 1u);
    sounds->playBGMusic(1);
    auto music = ops("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].file, "sounds/bg-polar.mp3");
    EXPECT_FLOAT_EQ(music[1].volume, 0.85f);
    EXPECT_EQ(sounds->musicWorld, 1);
}

TEST_F(SoundsTest, SoundOffSilencesWithoutStoppingAndOnRestoresTheWorldLevel) {
    struct Case {
        int world;
        float level;
    };
    // World 0 has no track but still has a level, so turning sound on there gives 0.6.
    for (const Case& c : {Case{1, 0.85f}, Case{2, 0.45f}, Case{3, 0.45f}, Case{0, 0.6f}}) {
        SCOPED_TRACE(c.world);
        SetUp();
        sounds->setVolume(true);
        sounds->playBGMusic(c.world);
        audio->clearRecords();

        sounds->setVolume(false);
        EXPECT_FALSE(sounds->soundOn);
        EXPECT_FLOAT_EQ(audio->musicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
        sounds->setVolume(true);
        EXPECT_TRUE(sounds->soundOn);
        EXPECT_FLOAT_EQ(audio->musicVolume(), c.level);
        EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.7f);
        // Only volumes changed: the track was neither stopped nor started again.
        for (const auto& r : audio->records())
            EXPECT_TRUE(r.op == "music-volume" || r.op == "effects-volume") << r.op;
    }
}

// Bells and marimba-like files alternate with other effects, so a volume left over from the call
// before would show: 0.2 after a 0.7, or the reverse. With sound off both kinds are still sent, at
// 0.
TEST_F(SoundsTest, EachEffectSetsTheVolumeOfItsKindFirst) {
    sounds->setVolume(true);
    sounds->playPuzzleSound(3);
    sounds->playSound("sounds/click.mp3");
    sounds->playAfricanPuzzleSound(4);
    sounds->playSound("sounds/camera.mp3");
    sounds->setVolume(false);
    sounds->playPuzzleSound(6);
    sounds->playSound("sounds/yay.mp3");

    struct Heard {
        const char* file;
        float volume;
    };
    const Heard expected[] = {{"sounds/bell-3.mp3", 0.2f}, {"sounds/click.mp3", 0.7f},
                              {"sounds/mar-4.mp3", 0.2f},  {"sounds/camera.mp3", 0.7f},
                              {"sounds/bell-6.mp3", 0.0f}, {"sounds/yay.mp3", 0.0f}};
    auto effects = ops("effect");
    // Sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(effects.size(), std::size(expected));
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i].file, expected[i].file) << i;
        EXPECT_FLOAT_EQ(effects[i].volume, expected[i].volume) << expected[i].file;
        EXPECT_FALSE(effects[i].loop);
    }
}

TEST_F(SoundsTest, ResumeAfterBackgroundStartsTheCurrentTrackAgain) {
    sounds->setVolume(true);
    sounds->playBGMusic(3);
    audio->pauseMusic();  // what the shell does on going to the background
    audio->clearRecords();
    // Expects a fresh start of the track, with its file, level and loop flag given again, and not
    // just a resume of the paused one.
    sounds->resumeBGMusicAfterBG();
    auto music = ops("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sounds/bg-halloween.mp3");
    EXPECT_FLOAT_EQ(music[0].volume, 0.45f);
    EXPECT_TRUE(music[0].loop);

    // Resuming with sound off starts the track too, but at volume 0.
    sounds->setVolume(false);
    audio->clearRecords();
    sounds->resumeBGMusicAfterBG();
    ASSERT_EQ(ops("music").size(), 1u);
    EXPECT_FLOAT_EQ(ops("music")[0].volume, 0.0f);
}

TEST_F(SoundsTest, ResumeBeforeAnyMusicPlaysNothing) {
    // States the precondition: world 0 has no track, so resuming must neither preload nor play.
    ASSERT_EQ(sounds->musicWorld, 0);
    sounds->resumeBGMusicAfterBG();
    EXPECT_TRUE(ops("music").empty());
    EXPECT_TRUE(ops("preload").empty());
}

}  // namespace
