#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Sounds.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// The game's generated pictures at full size (frame and design 2048 x 1536,
// content scale 1), a scratch writable folder, a recording audio engine on
// the game clock and a fixed seed.
class MinigameTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = makeTempDir("vovava-minigames-");
        ASSERT_FALSE(data_.empty());
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(VOVAVA_TEST_ASSETS_DIR);
        files.setSearchPaths({"ipadhd"});
        files.setWritablePath(data_);
        files.purgeLookupCache();
        ASSERT_TRUE(std::filesystem::exists(std::string(VOVAVA_TEST_ASSETS_DIR) + "/ipadhd/memory/origami/6.png"))
            << "the generated pictures are needed: build the assets target";
        engine::TextureCache::shared().removeAll();
        engine::AnimationCache::shared().removeAll();

        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setFrameSize({2048, 1536});
        director.setDesignResolution({2048, 1536});
        director.setContentScaleFactor(1.0f);

        auto recorder =
            std::make_unique<engine::RecordingAudioEngine>([] { return engine::Director::shared().gameTime(); });
        audio = recorder.get();
        engine::AudioEngine::install(std::move(recorder));
        Sounds::getInstance()->soundOn = true;
        engine::Random::shared().seed(kSeed);
    }

    void TearDown() override {
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
        engine::AnimationCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::AudioEngine::install(std::make_unique<engine::RecordingAudioEngine>());
        audio = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    static constexpr std::uint64_t kSeed = 4242;

    // Runs `scene` and steps one frame so that it is on the stage.
    static void runScene(engine::Scene* scene) {
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void advance(double seconds) { engine::Director::shared().advance(seconds); }
    static double now() { return engine::Director::shared().gameTime(); }
    static void tap(engine::Vec2 p) {
        engine::Director::shared().touchBegan(0, p);
        frames(1);
        engine::Director::shared().touchEnded(0, p);
        frames(1);
    }
    static void swipe(engine::Vec2 from, engine::Vec2 to) {
        engine::Director::shared().touchBegan(0, from);
        frames(1);
        engine::Director::shared().touchMoved(0, to);
        frames(1);
        engine::Director::shared().touchEnded(0, to);
        frames(1);
    }

    std::vector<engine::AudioRecord> records(const std::string& op, const std::string& file = {}) const {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : audio->records())
            if (r.op == op && (file.empty() || r.file == file)) out.push_back(r);
        return out;
    }
    // Effects whose file starts with `prefix`.
    std::size_t effectsStartingWith(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& r : audio->records())
            if (r.op == "effect" && r.file.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    template <class T>
    static T* find(engine::Node* root) {
        if (!root) return nullptr;
        if (auto* t = dynamic_cast<T*>(root)) return t;
        for (engine::Node* child : root->children())
            if (T* t = find<T>(child)) return t;
        return nullptr;
    }
    template <class T>
    static int count(engine::Node* root) {
        if (!root) return 0;
        int n = dynamic_cast<T*>(root) ? 1 : 0;
        for (engine::Node* child : root->children()) n += count<T>(child);
        return n;
    }

    engine::RecordingAudioEngine* audio = nullptr;

private:
    static std::string makeTempDir(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }

    std::string data_;
};
