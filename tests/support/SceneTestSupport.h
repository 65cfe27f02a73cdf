#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/Sounds.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/RecordingAudio.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/Stage.h"
#include "tests/support/TempDir.h"

// A fresh director at the design resolution on a 1024 x 768 frame (half-size
// "ipad" pictures, content scale 0.5), scratch assets and writable folders,
// and a recording audio engine on the game clock.
class SceneTest : public ::testing::Test, public Stage, public SceneQueries, public RecordingAudio {
protected:
    void SetUp() override {
        assets_.emplace("vovava-scene-", "ipad");
        data_.emplace("vovava-scene-data-");
        ASSERT_TRUE(assets_->made());
        ASSERT_TRUE(data_->made());
        engine::FileUtils::shared().setWritablePath(data_->path());

        resetDirector();

        installRecordingAudio();
        Sounds::getInstance()->soundOn = true;
        Sounds::getInstance()->musicWorld = 0;
        engine::AnimationCache::shared().removeAll();
        engine::resetMissingResources();
    }

    void TearDown() override {
        clearDirector();
        removeRecordingAudio();
        assets_.reset();
        data_.reset();
    }

    // A director with no scene, on the test's frame and scale.
    static void resetDirector() { resetDirectorTo({1024, 768}, {2048, 1536}, 0.5f); }

    // Looks pictures up under `root`/ipad from now on.
    static void useAssets(const std::string& root) {
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(root);
        files.setSearchPaths({"ipad"});
        files.purgeLookupCache();
    }

    // A w x h pixel picture of one colour, saved as ipad/`name` in the scratch assets.
    void picture(const std::string& name, int w, int h) {
        ASSERT_TRUE(assets_->picture(name, w, h, {200, 200, 200, 200})) << name;
    }
    // A file whose content does not matter (sounds are only looked up).
    void file(const std::string& name) { ASSERT_TRUE(assets_->file(name)) << name; }

    // Runs `layer` as the only thing in a new running scene.
    static engine::Scene* run(engine::Node* layer) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        return scene;
    }

    // Runs `layer` (built by the caller) and steps one frame so that it is on the stage.
    template <class T>
    static T* onStage(T* layer) {
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        run(layer);
        frames(1);
        return layer;
    }

    // Counts a custom event while the test runs.
    struct EventCounter {
        explicit EventCounter(const std::string& name) {
            listener = engine::Director::shared().eventDispatcher().addCustomListener(
                name, [this](engine::CustomEvent*) {
                    ++count;
                    times.push_back(engine::Director::shared().gameTime());
                });
        }
        int count = 0;
        std::vector<double> times;
        engine::CustomEventListener* listener = nullptr;
    };

    const std::string& assetsDir() const { return assets_->root(); }
    const std::string& dataDir() const { return data_->path(); }

private:
    std::optional<ScratchAssets> assets_;
    std::optional<TempDir> data_;
};
