#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// A running scene, an assets folder of plain pictures, and touches delivered
// through the director's input step.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vovava-ui-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        savedRoot_ = engine::FileUtils::shared().assetsRoot();
        savedPaths_ = engine::FileUtils::shared().searchPaths();
        engine::FileUtils::shared().setAssetsRoot(dir_);
        engine::FileUtils::shared().setSearchPaths({});
        engine::Director::shared().reset();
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

    // A w × h picture of one colour, saved as `name` in the assets folder.
    void picture(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir_ + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void down(engine::Vec2 p, int id = 0) {
        engine::Director::shared().touchBegan(id, p);
        frames(1);
    }
    static void move(engine::Vec2 p, int id = 0) {
        engine::Director::shared().touchMoved(id, p);
        frames(1);
    }
    static void up(engine::Vec2 p, int id = 0) {
        engine::Director::shared().touchEnded(id, p);
        frames(1);
    }
    static void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }

    // A listener behind everything in the scene that counts the touches it gets.
    engine::TouchListener* listenBehind(int* began) {
        auto* l = engine::TouchListener::create();
        l->onBegan = [began](engine::Touch*, engine::Event*) {
            ++*began;
            return true;
        };
        engine::Director::shared().eventDispatcher().addForNode(l, scene);
        return l;
    }

    engine::Scene* scene = nullptr;

private:
    std::string dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
