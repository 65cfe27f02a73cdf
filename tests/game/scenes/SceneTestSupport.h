/*
 * Puts the engine's shared objects into a known state before each scene test and clears them up
 * after it. `SetUp` points file lookup at temporary folders, resets the director and installs an
 * audio engine that keeps records of its calls. Tests then make scratch pictures, run one layer as
 * a scene, send touches and keys, and step the clock by hand. Since the recorder takes its time
 * from the director's game clock, the times in `records` can be compared directly with `now`.
 */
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
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// A fresh director at the design resolution on a 1024 x 768 frame (half-size
// "ipad" pictures, content scale 0.5), scratch assets and writable folders,
// and a recording audio engine on the game clock.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = makeTempDir("vovava-scene-");
        data_ = makeTempDir("vovava-scene-data-");
        ASSERT_FALSE(assets_.empty());
        ASSERT_FALSE(data_.empty());
        auto& files = engine::FileUtils::shared();
        // Kept before `useAssets` replaces them: the file lookup is shared by the whole process,
        // so `TearDown` has to restore it for later tests.
        savedRoot_ = files.assetsRoot();
        savedPaths_ = files.searchPaths();
        useAssets(assets_);
        files.setWritablePath(data_);

        resetDirector();

        auto recorder = std::make_unique<engine::RecordingAudioEngine>([] { return engine::Director::shared().gameTime(); });
        // Taken before the move, after which `recorder` is empty. This pointer is borrowed and
        // must not be used once another engine is installed, so `TearDown` clears it.
        audio = recorder.get();
        engine::AudioEngine::install(std::move(recorder));
        Sounds::getInstance()->soundOn = true;
        Sounds::getInstance()->musicWorld = 0;
        engine::AnimationCache::shared().removeAll();
        engine::resetMissingResources();
    }

    void TearDown() override {
        // The order matters: the director drops its scenes, the pool then frees what they left
        // behind, and the caches are emptied after their users are gone.
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
        engine::AnimationCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::AudioEngine::install(std::make_unique<engine::RecordingAudioEngine>());
        audio = nullptr;
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
        std::filesystem::remove_all(data_, ec);
    }

    // A director with no scene, on the test's frame and scale.
    static void resetDirector() {
        engine::Director& director = engine::Director::shared();
        director.reset();
        // The frame is half the design size, 1024 / 2048 = 768 / 1536 = 0.5, and the same factor
        // applies to pictures: 150 pixels are 300 points.
        director.setFrameSize({1024, 768});
        director.setDesignResolution({2048, 1536});
        director.setContentScaleFactor(0.5f);
    }

    // Looks pictures up under `root`/ipad from now on.
    static void useAssets(const std::string& root) {
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(root);
        files.setSearchPaths({"ipad"});
        // Names already found under the old root could otherwise keep resolving to it.
        files.purgeLookupCache();
    }

    // A w x h pixel picture of one colour, saved as ipad/`name` in the scratch assets.
    void picture(const std::string& name, int w, int h) {
        // Four bytes a pixel, all 200, so alpha is 200 too. The cast comes first so that the
        // product is computed as `size_t` rather than `int`.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 200);
        const std::string path = assets_ + "/ipad/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The surface borrows `rgba` instead of copying it, so the vector must live until the
        // surface is freed. A row takes w * 4 bytes.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }
    // A file whose content does not matter (sounds are only looked up).
    void file(const std::string& name) {
        const std::string path = assets_ + "/ipad/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("x", f);
        std::fclose(f);
    }

    // Runs `layer` as the only thing in a new running scene.
    static engine::Scene* run(engine::Node* layer) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        return scene;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void advance(double seconds) { engine::Director::shared().advance(seconds); }
    static double now() { return engine::Director::shared().gameTime(); }
    static void tap(engine::Vec2 p) {
        // The frame between touch and lift lets the scene react to each in turn; a tap thus takes
        // two frames.
        engine::Director::shared().touchBegan(0, p);
        frames(1);
        engine::Director::shared().touchEnded(0, p);
        frames(1);
    }
    static void backKey() {
        engine::Director::shared().keyReleased(engine::KeyCode::Back);
        frames(1);
    }

    // An empty `file` matches any file. The result is a copy in recorded order, so it stays valid
    // after the records are cleared.
    std::vector<engine::AudioRecord> records(const std::string& op, const std::string& file = {}) const {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : audio->records())
            if (r.op == op && (file.empty() || r.file == file)) out.push_back(r);
        return out;
    }

    // Counts a custom event while the test runs.
    struct EventCounter {
        explicit EventCounter(const std::string& name) {
            // The callback holds `this`, so the counter must not be copied or moved while events
            // can arrive.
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

    template <class T>
    static T* find(engine::Node* root) {
        // Depth first, starting with the root itself, so the first match in child order wins. A
        // null root gives null.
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
    // The centre of a node's area in world space.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->contentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    engine::RecordingAudioEngine* audio = nullptr;
    const std::string& assetsDir() const { return assets_; }
    const std::string& dataDir() const { return data_; }

private:
    static std::string makeTempDir(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        // `mkdtemp` replaces the six X's in place, hence the writable buffer, and creates the
        // folder. On failure the empty string makes the asserts in `SetUp` stop the test.
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }

    std::string assets_;
    std::string data_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
