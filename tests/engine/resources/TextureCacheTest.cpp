#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "engine/render/PictureTiles.h"

using namespace engine;

namespace {

// A w × h RGBA picture whose pixel (x, y) is pixel(x, y), saved by SDL_image.
template <class F>
bool savePicture(const std::string& path, int w, int h, F pixel, bool jpg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* p = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = pixel(x, y);
            std::uint8_t* q = p + y * s->pitch + x * 4;
            q[0] = c.r; q[1] = c.g; q[2] = c.b; q[3] = c.a;
        }
    }
    int rc = jpg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

Rgba pattern(int x, int y) {
    return {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
            static_cast<std::uint8_t>(255 - x * 10), static_cast<std::uint8_t>(x == 0 ? 0 : 64 * y + 63)};
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"ipadhd/ui", "ipadhd/polar/animals/cut", "ipadhd/polar/map"})
            std::filesystem::create_directories(dir / sub);
        ASSERT_TRUE(savePicture(dir / "ipadhd/ui/pic.png", 5, 4, pattern));
        ASSERT_TRUE(savePicture(dir / "ipadhd/polar/animals/cut/1-full.png", 8, 6, pattern));
        auto halves = [](int x, int) { return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; };
        ASSERT_TRUE(savePicture(dir / "ipadhd/polar/map/map-bcg3-1.jpg", 16, 8, halves, true));
        dir.write("ipadhd/ui/broken.png", "\x89PNG\r\n\x1a\n not really");
        FileUtils::shared().setAssetsRoot(dir.path());
        FileUtils::shared().setSearchPaths({"ipadhd"});
        Director::shared().setContentScaleFactor(2.0f);
        resetMissingResources();
        TextureCache::shared().removeAll();
        AnimationCache::shared().removeAll();
    }
    void TearDown() override {
        TextureCache::shared().removeAll();
        AnimationCache::shared().removeAll();
        TaskQueue::main().runPending();
        AutoreleasePool::shared().drain();
        Director::shared().setContentScaleFactor(1.0f);
    }
    // Runs main-thread tasks until `done` holds; the worker is real, so allow it time.
    template <class F>
    bool pumpUntil(F done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            TaskQueue::main().runPending();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    TempDir dir;
};

}  // namespace

TEST_F(Resources, ImageDecodesPngAndJpgToRgbaRowsFromTheTop) {
    Image* png = Image::create("ui/pic.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 5);
    EXPECT_EQ(png->height(), 4);
    ASSERT_EQ(png->bytes().size(), 5u * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(png->pixelAt(x, y), pattern(x, y)) << x << "," << y;
            const std::uint8_t* p = png->data() + (y * 5 + x) * 4;
            EXPECT_EQ(p[3], pattern(x, y).a);
        }
    }
    EXPECT_EQ(png->pixelAt(5, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(png->pixelAt(0, -1), (Rgba{0, 0, 0, 0}));

    Image* jpg = Image::create("polar/map/map-bcg3-1.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->width(), 16);
    EXPECT_EQ(jpg->height(), 8);
    const Rgba left = jpg->pixelAt(2, 4), right = jpg->pixelAt(13, 4);
    EXPECT_GT(left.r, 200); EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200); EXPECT_LT(right.r, 60);
    EXPECT_EQ(left.a, 255);
    EXPECT_EQ(right.a, 255);

    EXPECT_EQ(Image::create("ui/nothing-here.png"), nullptr);
    EXPECT_EQ(Image::create("ui/broken.png"), nullptr);
    EXPECT_EQ(missingResourceCount(), 2u);
}

TEST_F(Resources, ImageOfACachedPictureTakesTheCachePixelsUntilARendererHasThem) {
    Texture* t = TextureCache::shared().addImage("ui/pic.png");
    ASSERT_NE(t, nullptr);
    // The file changes behind the cache: the image shows what the cache shows
    // while the cache still holds the pixels, and the file once they are gone.
    auto inverted = [](int x, int y) {
        Rgba c = pattern(x, y);
        return Rgba{static_cast<std::uint8_t>(255 - c.r), c.g, c.b, 255};
    };
    ASSERT_TRUE(savePicture(dir / "ipadhd/ui/pic.png", 5, 4, inverted));
    Image* cached = Image::create("ui/pic.png");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->width(), 5);
    EXPECT_EQ(cached->height(), 4);
    EXPECT_EQ(cached->pixelAt(3, 2), pattern(3, 2));

    t->dropPixels();  // what a renderer does once it has uploaded them
    Image* decoded = Image::create("ui/pic.png");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelAt(3, 2), inverted(3, 2));
}

TEST_F(Resources, SynchronousLoadIsCachedByPathWithSizeInPoints) {
    auto& cache = TextureCache::shared();
    Texture* t = cache.addImage("polar/animals/cut/1-full.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "polar/animals/cut/1-full.png");
    EXPECT_EQ(t->pixelWidth(), 8);
    EXPECT_EQ(t->contentSize().width, 4.0f);  // 8 pixels at content scale 2
    EXPECT_EQ(t->contentSize().height, 3.0f);
    ASSERT_EQ(t->pixels().size(), 8u * 6 * 4);
    EXPECT_EQ(t->pixels()[(1 * 8 + 2) * 4 + 1], pattern(2, 1).g);
    EXPECT_EQ(cache.addImage("polar/animals/cut/1-full.png"), t);
    EXPECT_EQ(cache.addImage("./polar/animals/cut/1-full.png"), t);  // same file, same texture
    EXPECT_EQ(cache.find("polar/animals/cut/1-full.png"), t);
    EXPECT_EQ(cache.size(), 1u);

    EXPECT_EQ(cache.addImage("polar/animals/cut/99-full.png"), nullptr);
    EXPECT_EQ(cache.addImage("ui/broken.png"), nullptr);
    EXPECT_EQ(missingResourceCount(), 2u);
    EXPECT_EQ(cache.find("ui/pic.png"), nullptr);  // find loads nothing
    EXPECT_EQ(cache.size(), 1u);

    // Only textures that somebody else holds survive removeUnused.
    RefPtr<Texture> held = cache.addImage("ui/pic.png");
    AutoreleasePool::shared().drain();
    EXPECT_EQ(cache.size(), 2u);
    cache.removeUnused();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find("ui/pic.png"), held.get());
    EXPECT_EQ(cache.find("polar/animals/cut/1-full.png"), nullptr);
    cache.removeAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(held->referenceCount(), 1u);  // still alive in our hands
}

// A picture asked for reduced ("@8/16": half a side) is decoded to that size,
// on the worker or now, and held apart from the file at full size: a sprite
// of either is laid out (and hit) at the file's size in points.
TEST_F(Resources, AReducedPictureIsAPictureOfItsOwnLaidOutAtTheFilesSize) {
    auto halfClear = [](int x, int) { return x < 300 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0}; };
    ASSERT_TRUE(savePicture(dir / "ipadhd/ui/big.png", 600, 300, halfClear));
    auto& cache = TextureCache::shared();
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "on the worker" : "now");
        cache.removeAll();
        resetMissingResources();
        auto load = [&](const std::string& name) -> Texture* {
            if (!async) return cache.addImage(name);
            Texture* got = nullptr;
            bool called = false;
            cache.addImageAsync(name, [&](Texture* t) { got = t, called = true; });
            if (!pumpUntil([&] { return called; })) return nullptr;
            return got;
        };
        Texture* full = load("polar/animals/cut/1-full.png");
        Texture* half = load("polar/animals/cut/1-full.png@8/16");
        ASSERT_NE(full, nullptr);
        ASSERT_NE(half, nullptr);
        EXPECT_NE(half, full);
        EXPECT_EQ(half->name(), "polar/animals/cut/1-full.png@8/16");
        EXPECT_EQ(half->pixelWidth(), 4);
        EXPECT_EQ(half->pixelHeight(), 3);
        EXPECT_EQ(half->contentSize(), full->contentSize());
        EXPECT_EQ(full->contentSize(), Size(4, 3));
        EXPECT_EQ(full->pixelWidth(), 8);
        EXPECT_EQ(cache.find("polar/animals/cut/1-full.png"), full);
        EXPECT_EQ(cache.find("polar/animals/cut/1-full.png@8/16"), half);
        EXPECT_EQ(load("polar/animals/cut/1-full.png@8/16"), half);  // once
        EXPECT_EQ(cache.size(), 2u);

        // Still big enough to be cut into tiles, at its own size.
        Texture* big = load("ui/big.png@8/16");
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->isTiled());
        EXPECT_EQ(big->pixelWidth(), 300);
        EXPECT_EQ(big->pixelHeight(), 150);
        EXPECT_EQ(big->contentSize(), Size(300, 150));  // 600 x 300 pixels at content scale 2
        // The red half and the tiles' borders; the clear half keeps nothing.
        EXPECT_GE(big->pictureBytes(), 150u * 150 * 4);
        EXPECT_LE(big->pictureBytes(), 300u * 150 * 4 * 6 / 10);

        // Let go on its own: the full picture stays.
        AutoreleasePool::shared().drain();
        RefPtr<Texture> keepFull = full;
        cache.removeIfUnused("polar/animals/cut/1-full.png@8/16");
        EXPECT_EQ(cache.find("polar/animals/cut/1-full.png@8/16"), nullptr);
        EXPECT_EQ(cache.find("polar/animals/cut/1-full.png"), full);

        EXPECT_EQ(load("polar/animals/cut/99-full.png@8/16"), nullptr);
        EXPECT_EQ(missingResourceCount(), 1u);
    }
}

TEST_F(Resources, AsyncLoadArrivesOnceOnTheMainThreadWithoutSecondLoad) {
    auto& cache = TextureCache::shared();
    const auto mainThread = std::this_thread::get_id();
    std::vector<Texture*> got;
    bool offMainThread = false;
    auto callback = [&](Texture* t) {
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
        got.push_back(t);
    };
    cache.addImageAsync("ui/pic.png", callback);
    cache.addImageAsync("ui/pic.png", callback);  // joins the load in flight
    cache.addImageAsync("ui/pic.png");            // a preload without callback
    EXPECT_EQ(cache.loadsInFlight(), 1u);
    EXPECT_EQ(cache.find("ui/pic.png"), nullptr);  // nothing before the main thread runs its tasks
    EXPECT_TRUE(got.empty());

    ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
    EXPECT_FALSE(offMainThread);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(cache.find("ui/pic.png"), got[0]);
    EXPECT_EQ(got[0]->contentSize().width, 2.5f);
    EXPECT_EQ(cache.loadsInFlight(), 0u);
    EXPECT_EQ(cache.size(), 1u);

    // Already cached: no load, the callback gets the same texture.
    cache.addImageAsync("ui/pic.png", callback);
    EXPECT_EQ(cache.loadsInFlight(), 0u);
    TaskQueue::main().runPending();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], got[0]);
    for (int i = 0; i < 20; ++i) TaskQueue::main().runPending();
    EXPECT_EQ(got.size(), 3u);  // each callback exactly once

    // Missing picture: null on the main thread, logged once.
    cache.addImageAsync("polar/map/nowhere.png", callback);
    cache.addImageAsync("polar/map/nowhere.png");
    EXPECT_EQ(missingResourceCount(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return got.size() == 4; }));
    EXPECT_EQ(got[3], nullptr);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(Resources, SyncLoadDuringAsyncLoadKeepsOneTextureDecodedOnce) {
    auto& cache = TextureCache::shared();
    // Whether the worker has it queued, is decoding it or is done with it,
    // the picture asked for now is the preload's, decoded once.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        cache.removeAll();
        const auto before = cache.decodeCounts();
        Texture* arrived = nullptr;
        bool called = false;
        cache.addImageAsync("ui/pic.png");
        cache.addImageAsync("polar/animals/cut/1-full.png", [&](Texture* t) { arrived = t; called = true; });
        std::this_thread::sleep_for(std::chrono::microseconds(round * 50));
        Texture* now = cache.addImage("polar/animals/cut/1-full.png");
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->pixelWidth(), 8);
        EXPECT_TRUE(called);  // the preload's callback ran with it
        EXPECT_EQ(arrived, now);
        ASSERT_TRUE(pumpUntil([&] { return cache.loadsInFlight() == 0; }));
        for (int i = 0; i < 5; ++i) TaskQueue::main().runPending();
        EXPECT_EQ(cache.find("polar/animals/cut/1-full.png"), now);
        EXPECT_EQ(cache.size(), 2u);
        const auto after = cache.decodeCounts();
        EXPECT_EQ(after.onWorker + after.onMainThread - before.onWorker - before.onMainThread, 2u);
    }
}

TEST_F(Resources, FinishLoadsAddsEveryPreloadNowWithItsCallbacks) {
    auto& cache = TextureCache::shared();
    std::vector<std::string> arrived;
    for (const char* name : {"ui/pic.png", "polar/animals/cut/1-full.png", "polar/map/map-bcg3-1.jpg", "ui/broken.png"})
        cache.addImageAsync(name, [&, name](Texture* t) { arrived.push_back(std::string(name) + (t ? "" : " null")); });
    cache.finishLoads();
    EXPECT_EQ(cache.loadsInFlight(), 0u);
    EXPECT_EQ(arrived, (std::vector<std::string>{"polar/animals/cut/1-full.png", "polar/map/map-bcg3-1.jpg",
                                                 "ui/broken.png null", "ui/pic.png"}));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(missingResourceCount(), 1u);
    // The worker's own notes of them find nothing left to do.
    for (int i = 0; i < 50; ++i) {
        TaskQueue::main().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(arrived.size(), 4u);
    EXPECT_EQ(missingResourceCount(), 1u);

    // Uploads wait in the order the pictures arrived, until a renderer takes their pixels.
    Texture* first = cache.nextWaitingUpload();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "polar/animals/cut/1-full.png");
    first->dropPixels();
    ASSERT_NE(cache.nextWaitingUpload(), nullptr);
    EXPECT_EQ(cache.nextWaitingUpload()->name(), "polar/map/map-bcg3-1.jpg");
}

// A picture read pixel by pixel as well as drawn (hit tests) is decoded once
// for both, whichever way its load ends; a big one is cut into tiles, which
// wait for the renderer one by one.
TEST_F(Resources, ALoadThatKeepsAnImageDecodesOnceForTextureAndImage) {
    const int big = kPictureTileSize * 2 + 10;
    ASSERT_TRUE(savePicture(dir / "ipadhd/ui/big.png", big, 20, [](int x, int) {
        return x < kPictureTileSize + 5 ? Rgba{0, 0, 0, 0} : Rgba{9, 8, 7, 255};
    }));
    auto& cache = TextureCache::shared();
    struct Case {
        const char* name;
        bool waitForWorker;
        bool tiled;
    } cases[] = {{"ui/pic.png", true, false}, {"ui/pic.png", false, false}, {"ui/big.png", true, true},
                 {"ui/big.png", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.waitForWorker ? " from the worker" : " taken at once"));
        cache.removeAll();
        const auto before = cache.decodeCounts();
        cache.addImageAsync(c.name, {}, TextureCache::Keep::TextureAndImage);
        if (c.waitForWorker) {
            ASSERT_TRUE(pumpUntil([&] { return cache.loadsInFlight() == 0; }));
        }
        Texture* texture = cache.addImage(c.name);
        ASSERT_NE(texture, nullptr);
        RefPtr<Image> image = Image::create(c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image.get(), cache.keptImage(c.name));
        EXPECT_EQ(image->width(), texture->pixelWidth());
        const auto after = cache.decodeCounts();
        EXPECT_EQ(after.onWorker + after.onMainThread - before.onWorker - before.onMainThread, 1u);
        EXPECT_EQ(texture->isTiled(), c.tiled);
        if (c.tiled) {
            EXPECT_EQ(image->pixelAt(big - 1, 3).r, 9) << "the image is the whole picture";
            EXPECT_FALSE(texture->tiles()[0].texture) << "the clear tile is not kept";
            Texture* waiting = cache.nextWaitingUpload();
            ASSERT_EQ(waiting, texture->tiles()[1].texture.get());
            waiting->dropPixels();
            EXPECT_EQ(cache.nextWaitingUpload(), texture->tiles()[2].texture.get());
        }
    }
    // The kept image goes with the cache's other unused pictures.
    AutoreleasePool::shared().drain();
    ASSERT_NE(cache.keptImage("ui/big.png"), nullptr);
    cache.removeUnused();
    EXPECT_EQ(cache.keptImage("ui/big.png"), nullptr);
}

TEST_F(Resources, AnimationsTakeFramesFromTheCacheAndSkipMissingOnes) {
    Animation* a = Animation::createWithFiles(
        {"polar/animals/cut/1-full.png", "polar/animals/cut/2-full.png", "ui/pic.png"}, 0.125f, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(missingResourceCount(), 1u);
    ASSERT_EQ(a->frameCount(), 2u);
    EXPECT_EQ(a->frameNames(), (std::vector<std::string>{"polar/animals/cut/1-full.png", "ui/pic.png"}));
    EXPECT_EQ(a->frames()[0].get(), TextureCache::shared().find("polar/animals/cut/1-full.png"));
    EXPECT_FLOAT_EQ(a->duration(), 0.25f);
    EXPECT_FLOAT_EQ(a->delayPerFrame(), 0.125f);
    EXPECT_TRUE(a->restoreOriginalFrame());

    auto& animations = AnimationCache::shared();
    animations.add(a, "bear_long");
    AutoreleasePool::shared().drain();  // the cache's reference keeps it
    ASSERT_EQ(animations.find("bear_long"), a);
    EXPECT_EQ(a->referenceCount(), 1u);
    // The frames stay alive through the animation even when the texture cache lets go.
    TextureCache::shared().removeAll();
    EXPECT_EQ(a->frames()[1]->pixelWidth(), 5);

    Animation* b = Animation::createWithTextures({a->frames()[1].get()}, 0.5f, false);
    animations.add(b, "bear_short");
    EXPECT_EQ(b->frameNames(), (std::vector<std::string>{"ui/pic.png"}));
    EXPECT_EQ(animations.size(), 2u);
    animations.remove("bear_long");
    EXPECT_EQ(animations.find("bear_long"), nullptr);
    EXPECT_EQ(animations.find("bear_short"), b);
    animations.removeAll();
    EXPECT_EQ(animations.size(), 0u);
}

TEST_F(Resources, AnimationsPastTheByteLimitGoOldestFirstWithTheirPicturesButNeverWhilePlaying) {
    auto& animations = AnimationCache::shared();
    auto& textures = TextureCache::shared();
    const std::string small = "ui/pic.png", big = "polar/animals/cut/1-full.png";
    // 5 x 4 and 8 x 6 pixels; a frame shown twice counts once.
    animations.add(Animation::createWithFiles({small}, 0.1f, false), "small");
    animations.add(Animation::createWithFiles({big, big}, 0.1f, false), "big");
    AutoreleasePool::shared().drain();
    EXPECT_EQ(animations.bytes(), 80u + 192u);

    animations.setByteLimit(200);
    EXPECT_EQ(animations.find("small"), nullptr) << "the one used longest ago goes";
    EXPECT_EQ(textures.find(small), nullptr) << "and its picture, which nothing else shows";
    ASSERT_NE(animations.find("big"), nullptr);
    EXPECT_NE(textures.find(big), nullptr);

    // Adding past the limit: the new one stays and the oldest goes, but a
    // picture another animation still shows stays cached.
    animations.setByteLimit(300);
    animations.add(Animation::createWithFiles({small}, 0.1f, false), "small");
    AutoreleasePool::shared().drain();
    animations.add(Animation::createWithFiles({big}, 0.1f, false), "big2");
    AutoreleasePool::shared().drain();
    EXPECT_EQ(animations.find("big"), nullptr);
    EXPECT_NE(animations.find("big2"), nullptr);
    EXPECT_NE(animations.find("small"), nullptr);
    EXPECT_NE(textures.find(big), nullptr);

    // A playing animation (an action holds it) is never taken away.
    RefPtr<Animation> playing = animations.find("small");
    animations.setByteLimit(1);
    EXPECT_EQ(animations.find("small"), playing.get());
    EXPECT_EQ(animations.find("big2"), nullptr);
    EXPECT_EQ(textures.find(big), nullptr);
    playing = nullptr;
    animations.setByteLimit(1);
    EXPECT_EQ(animations.size(), 0u);
    EXPECT_EQ(textures.find(small), nullptr);
    animations.setByteLimit(0);
}
