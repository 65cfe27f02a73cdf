#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "tests/support/ScratchAssets.h"

// A throw-away assets root with pictures written on demand; the file lookup
// points at it for the test's life.
class TempAssets : public ScratchAssets {
public:
    TempAssets() : ScratchAssets("vovava-scene-", "") {}

    // A w × h picture of one colour.
    void writePng(const std::string& name, int w, int h, SDL_Color c = {255, 0, 0, 255}) const { picture(name, w, h, c); }
    void copy(const std::string& from, const std::string& name) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::filesystem::copy_file(from, path(name));
    }
};
