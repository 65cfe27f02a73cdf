#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// A running scene on the virtual clock, a fixed seed, and an assets folder
// that holds the effects' pictures (or none, for the missing-picture cases).
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vovava-effects-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        savedRoot_ = engine::FileUtils::shared().assetsRoot();
        savedPaths_ = engine::FileUtils::shared().searchPaths();
        engine::FileUtils::shared().setAssetsRoot(dir_);
        engine::FileUtils::shared().setSearchPaths({});
        engine::Director::shared().reset();
        engine::Random::shared().seed(20240611);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
        engine::TextureCache::shared().removeAll();
        engine::FileUtils::shared().setAssetsRoot(savedRoot_);
        engine::FileUtils::shared().setSearchPaths(savedPaths_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A w × h picture of one colour saved as `name` under the assets folder.
    void picture(const std::string& name, int w, int h) {
        const std::filesystem::path path = std::filesystem::path(dir_) / name;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 230, 230, 230, 255));
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }

    // Every picture the drifting effects use.
    void effectPictures() {
        for (int n = 1; n <= 6; ++n) picture("polar/effects/snow/sf-" + std::to_string(n) + ".png", 40, 40);
        for (int n = 1; n <= 7; ++n) picture("polar/effects/leaves/" + std::to_string(n) + ".png", 60, 50);
        for (int n = 1; n <= 9; ++n) picture("polar/effects/bubbles/bb" + std::to_string(n) + ".png", 30, 30);
        for (int n = 1; n <= 7; ++n) picture("african/effects/flr-" + std::to_string(n) + ".png", 50, 50);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void advance(double seconds) { engine::Director::shared().advance(seconds); }
    static double now() { return engine::Director::shared().gameTime(); }

    engine::Scene* scene = nullptr;

private:
    std::string dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
