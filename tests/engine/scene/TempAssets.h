#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/resources/FileUtils.h"

// A throw-away assets root with pictures written on demand; the file lookup
// points at it for the test's life.
class TempAssets {
public:
    TempAssets() {
        char pattern[] = "/tmp/vovava-scene-XXXXXX";
        root_ = mkdtemp(pattern);
        engine::FileUtils::shared().setAssetsRoot(root_);
        engine::FileUtils::shared().setSearchPaths({});
    }
    ~TempAssets() {
        engine::FileUtils::shared().setAssetsRoot(".");
        std::filesystem::remove_all(root_);
    }
    // A w × h picture of one colour.
    void writePng(const std::string& name, int w, int h, SDL_Color c = {255, 0, 0, 255}) const {
        std::filesystem::path path = std::filesystem::path(root_) / name;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
    }
    void copy(const std::string& from, const std::string& name) const {
        std::filesystem::path path = std::filesystem::path(root_) / name;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(from, path);
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};
