#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestPictures.h"
#include "engine/resources/FileUtils.h"

// A throw-away assets root that the file lookup searches for as long as this
// lives: pictures go into `folder` under it (the folder the game picks for
// the frame, e.g. "ipad"), or straight under the root when `folder` is empty.
// The lookup it replaced is put back when it goes.
class ScratchAssets {
public:
    ScratchAssets(const std::string& prefix, const std::string& folder) : dir_(prefix), folder_(folder) {
        auto& files = engine::FileUtils::shared();
        savedRoot_ = files.assetsRoot();
        savedPaths_ = files.searchPaths();
        if (!dir_.made()) return;
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::create_directories(dir_.file(folder_), ec);
        files.setAssetsRoot(dir_.path());
        files.setSearchPaths(folder_.empty() ? std::vector<std::string>{} : std::vector<std::string>{folder_});
        files.purgeLookupCache();
    }
    ~ScratchAssets() {
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        files.purgeLookupCache();
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    bool made() const { return dir_.made(); }
    const std::string& root() const { return dir_.path(); }
    // Where the asset `name` is written.
    std::string path(const std::string& name) const {
        return folder_.empty() ? dir_.file(name) : dir_.file(folder_ + "/" + name);
    }

    bool picture(const std::string& name, int w, int h, SDL_Color c) const { return saveSolidPng(path(name), w, h, c); }
    bool pixels(const std::string& name, int w, int h, std::vector<std::uint8_t> rgba) const {
        return savePng(path(name), w, h, std::move(rgba));
    }
    // A file whose content does not matter (sounds that are only looked up).
    bool file(const std::string& name) const {
        const std::string full = path(name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
        FILE* f = std::fopen(full.c_str(), "wb");
        if (!f) return false;
        std::fputs("x", f);
        return std::fclose(f) == 0;
    }

private:
    TempDir dir_;
    std::string folder_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
