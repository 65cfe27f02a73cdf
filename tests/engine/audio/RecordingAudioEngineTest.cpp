/*
 * Checks the recording audio engine: what it notes for each call, how volumes and absent files are
 * treated, and how it can wrap another engine or serve as the shared one. The fixture points the
 * shared FileUtils at a scratch folder holding two small files and hands the recorder a clock that
 * reads the member now. A test therefore sets now, makes a call, and then reads the result from
 * records() or from the JSON log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

using engine::AudioEngine;
using engine::RecordingAudioEngine;

namespace {

class RecordingAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is global to the process, so one left by an earlier test would upset the exact
        // totals checked below.
        engine::resetMissingResources();
        engine::FileUtils::shared().setAssetsRoot(dir.path());
        engine::FileUtils::shared().setSearchPaths({});
        click = "click.mp3";
        music = "bg-african.mp3";
        // The content is no real mp3; these tests only need the files to be found.
        std::ofstream(dir.file(click)) << "x";
        std::ofstream(dir.file(music)) << "x";
    }
    TempDir dir;
    std::string click, music;
    double now = 0.0;
    // The clock reads now at each call, so setting it between calls moves the timestamps.
    RecordingAudioEngine audio{[this] { return now; }};
};

TEST_F(RecordingAudio, EffectsTakeTheVolumeAtTheirPlayAndMusicItsOwn) {
    audio.setMusicVolume(0.45f);
    now = 0.5;
    audio.playMusic(music, true);
    audio.setEffectsVolume(0.2f);
    audio.playEffect(click, false, 1.0f, 0.0f, 1.0f);
    now = 1.0;
    audio.setEffectsVolume(0.7f);
    audio.playEffect(click, false, 1.0f, 0.0f, 0.5f);
    audio.setMusicVolume(0.0f);  // sound off: the track runs on silently

    const auto& r = audio.records();
    // Volume changes are records too: 0, 2, 4 and 6 are volume calls, 1 is the music, 3 and 5 the
    // effects.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[1].op, "music");
    EXPECT_EQ(r[1].file, music);
    EXPECT_FLOAT_EQ(r[1].volume, 0.45f);
    EXPECT_TRUE(r[1].loop);
    EXPECT_DOUBLE_EQ(r[1].time, 0.5);
    EXPECT_EQ(r[3].op, "effect");
    EXPECT_FLOAT_EQ(r[3].volume, 0.2f);
    EXPECT_FALSE(r[3].loop);
    EXPECT_FLOAT_EQ(r[5].volume, 0.35f);  // 0.7 × gain 0.5
    EXPECT_DOUBLE_EQ(r[5].time, 1.0);
    EXPECT_EQ(r[6].op, "music-volume");
    EXPECT_FLOAT_EQ(r[6].volume, 0.0f);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(engine::missingResourceCount(), 0u);
}

TEST_F(RecordingAudio, PauseResumeAndVolumesAreClamped) {
    audio.playMusic(music, true);
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    // Volumes land on the nearest end of 0 to 1: 3 reads back as 1, and -1 as 0.
    audio.setMusicVolume(3.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(RecordingAudio, MissingFilePlaysNothingAndIsReportedOnce) {
    std::string ghost = "sounds/none.mp3";
    audio.playEffect(ghost, false, 1.0f, 0.0f, 1.0f);
    audio.playEffect(ghost, false, 1.0f, 0.0f, 1.0f);
    audio.playMusic(ghost, true);
    // Missing files are counted by name, not by call or by kind: two effects and one track share
    // this name, giving three records but a count of 1.
    EXPECT_EQ(engine::missingResourceCount(), 1u);
    ASSERT_EQ(audio.records().size(), 3u);
    for (const auto& r : audio.records()) EXPECT_TRUE(r.missing) << r.op;
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(RecordingAudio, WritesOneJsonObjectPerCall) {
    std::string logPath = dir.file("audio.jsonl");
    ASSERT_TRUE(audio.openLog(logPath));
    audio.setEffectsVolume(0.7f);
    now = 2.25;
    audio.playEffect(click, false, 1.0f, 0.0f, 1.0f);
    audio.preloadMusic(music);
    audio.pauseMusic();

    // The log is read while the engine still holds it, so each line must have reached the file by
    // the time its call returned.
    std::ifstream in(logPath);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["op"], "effects-volume");
    // Whole objects are compared, so an extra key fails as well. The volume must be written as
    // 0.7: the float widened to a double would read 0.69999998 and differ.
    EXPECT_EQ(lines[1], (nlohmann::json{{"t", 2.25}, {"op", "effect"}, {"file", click},
                                        {"volume", 0.7}, {"loop", false}, {"path", click}}));
    EXPECT_EQ(lines[2]["op"], "preload");
    EXPECT_EQ(lines[3]["op"], "pause");
    EXPECT_FALSE(lines[1].contains("missing"));
}

TEST_F(RecordingAudio, EachCallNamesTheFileTheSearchPathsFound) {
    for (const char* folder : {"hd/de/sounds", "hd/sounds"}) std::filesystem::create_directories(dir.file(folder));
    for (const char* name : {"hd/de/sounds/3.mp3", "hd/sounds/3.mp3", "hd/sounds/click.mp3"})
        std::ofstream(dir.file(name)) << "x";
    // The first folder that has the file wins: 3.mp3 lies in both and comes from hd/de, while
    // click.mp3 falls through to hd.
    engine::FileUtils::shared().setSearchPaths({"hd/de", "hd"});
    audio.playEffect("sounds/3.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.playEffect("sounds/click.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.playMusic("sounds/none.mp3", true);
    const auto& r = audio.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].file, "sounds/3.mp3");  // as the game asked for it
    EXPECT_EQ(r[0].path, "hd/de/sounds/3.mp3");
    EXPECT_EQ(r[1].path, "hd/sounds/click.mp3");
    EXPECT_EQ(r[2].path, "");
    EXPECT_TRUE(r[2].missing);
}

TEST(RecordingAudioWrap, ForwardsToTheEngineItWraps) {
    auto inner = std::make_unique<RecordingAudioEngine>();
    // Taken before the move, since outer owns the engine afterwards; the pointer is good only
    // while outer lives.
    RecordingAudioEngine* seen = inner.get();
    RecordingAudioEngine outer({}, std::move(inner));
    outer.setEffectsVolume(0.2f);
    outer.pauseMusic();
    ASSERT_EQ(seen->records().size(), 2u);
    EXPECT_FLOAT_EQ(seen->effectsVolume(), 0.2f);
    EXPECT_EQ(seen->records()[1].op, "pause");
}

TEST(AudioEngineShared, DefaultsToASilentRecorderAndInstallReplacesIt) {
    AudioEngine::install(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&AudioEngine::shared()), nullptr);
    auto mine = std::make_unique<RecordingAudioEngine>();
    AudioEngine* raw = mine.get();
    AudioEngine::install(std::move(mine));
    EXPECT_EQ(&AudioEngine::shared(), raw);
    // Puts the default back, so later tests in this process do not meet the engine installed here.
    AudioEngine::install(nullptr);
}

}  // namespace
