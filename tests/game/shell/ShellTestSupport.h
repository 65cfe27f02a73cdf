/*
 * Gives each test a clean game shell: temporary folders for assets and saved data, a reset
 * director, and an audio engine that records calls instead of being listened to. Setup installs
 * these into process-wide singletons and teardown puts the file settings back, so a derived
 * fixture must call both base methods. Tests write pictures into the scratch folder, drive the
 * director by frames or seconds, and compare recorded sounds on the same game clock.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Sounds.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// A fresh director at the game's design resolution, a scratch assets folder
// (pictures go into ipad/, where the game looks on a 1024 x 768 frame), a
// scratch writable folder, and a recording audio engine on the game clock.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = makeTempDir("vovava-shell-");
        dataDir_ = makeTempDir("vovava-shell-data-");
        // An empty name means the folder could not be made; stopping here keeps the paths below
        // from being built on the file system root.
        ASSERT_FALSE(dir_.empty());
        ASSERT_FALSE(dataDir_.empty());
        std::filesystem::create_directories(dir_ + "/ipad");
        auto& files = engine::FileUtils::shared();
        // The file settings are shared by the whole process, so TearDown needs these copies to
        // restore them.
        savedRoot_ = files.assetsRoot();
        savedPaths_ = files.searchPaths();
        files.setAssetsRoot(dir_);
        files.setSearchPaths({"ipad"});
        files.setWritablePath(dataDir_);

        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setFrameSize({1024, 768});
        director.setDesignResolution({2048, 1536});

        // Records are stamped with the director's game time, so they can be compared directly with
        // now().
        auto recorder = std::make_unique<engine::RecordingAudioEngine>([] { return engine::Director::shared().gameTime(); });
        // The raw pointer is taken before ownership moves to AudioEngine; it is good until
        // TearDown installs another engine.
        audio = recorder.get();
        engine::AudioEngine::install(std::move(recorder));

        // The singleton outlives each test, so its settings are put back to sound off and no
        // world. A test that wants sound turns it on after this.
        Sounds* sounds = Sounds::getInstance();
        sounds->soundOn = false;
        sounds->musicWorld = 0;
    }

    void TearDown() override {
        // The director is reset before the pool is drained, so whatever the reset leaves there is
        // released too, and textures go last.
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
        engine::TextureCache::shared().removeAll();
        engine::AudioEngine::install(std::make_unique<engine::RecordingAudioEngine>());
        audio = nullptr;
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        // With an error code, remove_all reports a failure instead of throwing, so a leftover
        // folder cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::filesystem::remove_all(dataDir_, ec);
    }

    // A w x h picture of one colour, saved as ipad/`name`.
    void picture(const std::string& name, int w, int h, SDL_Color c = {200, 100, 50, 255}) {
        // Four bytes a pixel: 200 x 100 needs 80000. The cast comes first so the product is
        // computed in size_t rather than int.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = c.r;
            rgba[i + 1] = c.g;
            rgba[i + 2] = c.b;
            rgba[i + 3] = c.a;
        }
        pixels(name, w, h, rgba);
    }

    // A picture with the given RGBA bytes (rows from the top), saved as ipad/`name`.
    void pixels(const std::string& name, int w, int h, std::vector<std::uint8_t> rgba) {
        // A name may carry folders, as "ui/close.png" does, and saving a PNG does not create them.
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/ipad/" + name).parent_path());
        // The surface uses the vector's memory without copying it, so rgba must outlive the
        // surface; a row is w * 4 bytes with no padding.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, (dir_ + "/ipad/" + name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    static bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

    // A white clip of `seconds` at 24 frames a second, saved as ipad/`name`.
    bool clip(const std::string& name, double seconds) {
        const std::string out = dir_ + "/ipad/" + name;
        const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=white:s=64x48:r=24:d=" +
                                std::to_string(seconds) + " -c:v libx264 -pix_fmt yuv420p '" + out + "'";
        return std::system(cmd.c_str()) == 0;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void advance(double seconds) { engine::Director::shared().advance(seconds); }
    static double now() { return engine::Director::shared().gameTime(); }

    // Press and release each get a frame of their own, so a tap moves the game clock on by two
    // frames.
    static void tap(engine::Vec2 p) {
        engine::Director::shared().touchBegan(0, p);
        frames(1);
        engine::Director::shared().touchEnded(0, p);
        frames(1);
    }

    // An empty file name matches every file. The result is a copy, so it does not change when more
    // sounds are recorded or the records are cleared.
    std::vector<engine::AudioRecord> records(const std::string& op, const std::string& file = {}) const {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : audio->records())
            if (r.op == op && (file.empty() || r.file == file)) out.push_back(r);
        return out;
    }

    // The first node of class T under `root` (depth first), or null.
    template <class T>
    static T* find(engine::Node* root) {
        // Null is accepted, so a search with no running scene simply finds nothing. The root
        // itself counts as a match.
        if (!root) return nullptr;
        if (auto* t = dynamic_cast<T*>(root)) return t;
        for (engine::Node* child : root->children())
            if (T* t = find<T>(child)) return t;
        return nullptr;
    }
    template <class T>
    static T* inRunningScene() {
        return find<T>(engine::Director::shared().runningScene());
    }

    engine::RecordingAudioEngine* audio = nullptr;
    const std::string& dataDir() const { return dataDir_; }

private:
    static std::string makeTempDir(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        // mkdtemp writes the chosen name over the X's in place, so on success pattern holds the
        // real path.
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }

    std::string dir_;
    std::string dataDir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
