#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Small PNG files for tests, written with the same SDL_image the game loads
// them with. Each returns false when the file could not be written.

// RGBA bytes, rows from the top, saved at `path` (folders made on the way).
inline bool savePng(const std::string& path, int w, int h, std::vector<std::uint8_t> rgba) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return saved;
}

// `c` over the columns [x0, x1) of a w x h picture, the rest fully transparent.
inline std::vector<std::uint8_t> bandPixels(int w, int h, int x0, int x1, SDL_Color c) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return rgba;
}

// A w x h picture of one colour.
inline bool saveSolidPng(const std::string& path, int w, int h, SDL_Color c) {
    return savePng(path, w, h, bandPixels(w, h, 0, w, c));
}
