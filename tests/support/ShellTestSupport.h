#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Sounds.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/RecordingAudio.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/Stage.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClips.h"

// A fresh director at the game's design resolution, a scratch assets folder
// (pictures go into ipad/, where the game looks on a 1024 x 768 frame), a
// scratch writable folder, and a recording audio engine on the game clock.
class ShellTest : public ::testing::Test, public Stage, public SceneQueries, public RecordingAudio {
protected:
    void SetUp() override {
        assets_.emplace("vovava-shell-", "ipad");
        data_.emplace("vovava-shell-data-");
        ASSERT_TRUE(assets_->made());
        ASSERT_TRUE(data_->made());
        engine::FileUtils::shared().setWritablePath(data_->path());

        resetDirectorTo({1024, 768});

        installRecordingAudio();
        Sounds* sounds = Sounds::getInstance();
        sounds->soundOn = false;
        sounds->musicWorld = 0;
    }

    void TearDown() override {
        clearDirector();
        removeRecordingAudio();
        assets_.reset();
        data_.reset();
    }

    // A w x h picture of one colour, saved as ipad/`name`.
    void picture(const std::string& name, int w, int h, SDL_Color c = {200, 100, 50, 255}) {
        ASSERT_TRUE(assets_->picture(name, w, h, c)) << name;
    }
    // A picture with the given RGBA bytes (rows from the top), saved as ipad/`name`.
    void pixels(const std::string& name, int w, int h, std::vector<std::uint8_t> rgba) {
        ASSERT_TRUE(assets_->pixels(name, w, h, std::move(rgba))) << name;
    }
    // A white clip of `seconds` at 24 frames a second, saved as ipad/`name`.
    bool clip(const std::string& name, double seconds) { return makeColourClip(assets_->path(name), seconds); }

    const std::string& dataDir() const { return data_->path(); }
    // Where the asset `name` goes (ipad/`name`).
    std::string assetPath(const std::string& name) const { return assets_->path(name); }

private:
    std::optional<ScratchAssets> assets_;
    std::optional<TempDir> data_;
};
