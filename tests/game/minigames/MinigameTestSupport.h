#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/Sounds.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/RecordingAudio.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/Stage.h"
#include "tests/support/TempDir.h"

// The game's generated pictures at full size (frame and design 2048 x 1536,
// content scale 1), a scratch writable folder, a recording audio engine on
// the game clock and a fixed seed.
class MinigameTest : public ::testing::Test, public Stage, public SceneQueries, public RecordingAudio {
protected:
    void SetUp() override {
        data_.emplace("vovava-minigames-");
        ASSERT_TRUE(data_->made());
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(VOVAVA_TEST_ASSETS_DIR);
        files.setSearchPaths({"ipadhd"});
        files.setWritablePath(data_->path());
        files.purgeLookupCache();
        ASSERT_TRUE(std::filesystem::exists(std::string(VOVAVA_TEST_ASSETS_DIR) + "/ipadhd/memory/origami/6.png"))
            << "the generated pictures are needed: build the assets target";
        engine::TextureCache::shared().removeAll();
        engine::AnimationCache::shared().removeAll();

        resetDirectorTo({2048, 1536});

        installRecordingAudio();
        Sounds::getInstance()->soundOn = true;
        engine::Random::shared().seed(kSeed);
    }

    void TearDown() override {
        clearDirector();
        removeRecordingAudio();
        data_.reset();
    }

    static constexpr std::uint64_t kSeed = 4242;

    // Runs `scene` and steps one frame so that it is on the stage.
    static void runScene(engine::Scene* scene) {
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

private:
    std::optional<TempDir> data_;
};
