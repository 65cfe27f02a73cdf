#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Sounds.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/RecordingAudio.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/Stage.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

// A fresh director at the design resolution (content scale 1), a scratch
// asset root searched through "ipadhd", a scratch writable folder, a
// recording audio engine on the game clock and a fixed random seed.
class LevelTest : public ::testing::Test, public Stage, public SceneQueries, public RecordingAudio {
protected:
    void SetUp() override {
        assets_.emplace("vovava-level-", "ipadhd");
        data_.emplace("vovava-level-data-");
        ASSERT_TRUE(assets_->made());
        ASSERT_TRUE(data_->made());
        engine::FileUtils::shared().setWritablePath(data_->path());
        engine::TextureCache::shared().removeAll();
        engine::AnimationCache::shared().removeAll();

        resetDirectorTo({2048, 1536});

        installRecordingAudio();
        Sounds::getInstance()->soundOn = true;
        engine::Random::shared().seed(20240601);
    }

    void TearDown() override {
        clearDirector();
        removeRecordingAudio();
        assets_.reset();
        data_.reset();
    }

    // Saves RGBA bytes (rows from the top) as ipadhd/`name`.
    void pixels(const std::string& name, int w, int h, std::vector<std::uint8_t> rgba) {
        ASSERT_TRUE(assets_->pixels(name, w, h, std::move(rgba))) << name;
    }
    // One colour over the columns [x0, x1) of a w x h picture, the rest fully transparent.
    void band(const std::string& name, int w, int h, int x0, int x1, SDL_Color c = {90, 140, 200, 255}) {
        pixels(name, w, h, bandPixels(w, h, x0, x1, c));
    }
    void picture(const std::string& name, int w, int h, SDL_Color c = {200, 100, 50, 255}) {
        band(name, w, h, 0, w, c);
    }

    // What every level's finale and its way out show: the name plate, the
    // sound and next buttons, the close and volume menu and the world's
    // loading screen.
    void finalePictures(const std::string& world) {
        picture("ui/name-bg.png", 800, 120);
        picture("ui/sound-icon.png", 60, 60);
        picture("ui/next-button.png", 100, 100);
        picture("ui/close.png", 90, 90);
        picture("ui/sound-on.png", 90, 90);
        picture(world + "/ui/loading.png", 300, 200);
    }

    const std::string& root() const { return assets_->root(); }

private:
    std::optional<ScratchAssets> assets_;
    std::optional<TempDir> data_;
};
