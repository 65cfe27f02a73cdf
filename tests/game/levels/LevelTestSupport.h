#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Sounds.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// A fresh director at the design resolution (content scale 1), a scratch
// asset root searched through "ipadhd", a scratch writable folder, a
// recording audio engine on the game clock and a fixed random seed.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = makeTempDir("vovava-level-");
        data_ = makeTempDir("vovava-level-data-");
        ASSERT_FALSE(root_.empty());
        ASSERT_FALSE(data_.empty());
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(root_);
        files.setSearchPaths({"ipadhd"});
        files.setWritablePath(data_);
        files.purgeLookupCache();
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
        engine::Random::shared().seed(20240601);
    }

    void TearDown() override {
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
        engine::AnimationCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::AudioEngine::install(std::make_unique<engine::RecordingAudioEngine>());
        audio = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        std::filesystem::remove_all(data_, ec);
    }

    // Saves RGBA bytes (rows from the top) as ipadhd/`name`.
    void pixels(const std::string& name, int w, int h, std::vector<std::uint8_t> rgba) {
        const std::string path = root_ + "/ipadhd/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }

    // One colour over the columns [x0, x1) of a w x h picture, the rest fully transparent.
    void band(const std::string& name, int w, int h, int x0, int x1, SDL_Color c = {90, 140, 200, 255}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        pixels(name, w, h, std::move(rgba));
    }
    void picture(const std::string& name, int w, int h, SDL_Color c = {200, 100, 50, 255}) {
        band(name, w, h, 0, w, c);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void advance(double seconds) { engine::Director::shared().advance(seconds); }
    static double now() { return engine::Director::shared().gameTime(); }

    std::vector<engine::AudioRecord> records(const std::string& op, const std::string& file = {}) const {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : audio->records())
            if (r.op == op && (file.empty() || r.file == file)) out.push_back(r);
        return out;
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

    const std::string& root() const { return root_; }
    engine::RecordingAudioEngine* audio = nullptr;

private:
    static std::string makeTempDir(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }

    std::string root_;
    std::string data_;
};
