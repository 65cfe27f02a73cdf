// The polar map's effects at their fullest: a map container 12 400 points wide
// with the snow over all of it (several hundred flakes once the first ones
// start to reach the end of their fall) and the bubbles over one screen of it.
// Measures one frame (update, and the traversal that builds the render queue)
// and reports the flakes alive and the batches, i.e. the draw calls, per frame.
//
// Pictures come from the build's generated assets when they are there, or are
// made as plain squares of the same sizes in a temporary folder.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "effects/BubblesSprite.h"
#include "effects/SnowSprite.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kMapWidth = 12400.0f;
constexpr float kMapHeight = 1536.0f;
constexpr double kWarmUpSeconds = 90.0;  // the longest fall is 45 s: by then spawns and removals balance

bool savePicture(const std::filesystem::path& path, int size) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 240, 255, 200));
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Points the file lookup at pictures of the snow and the bubbles.
void usePictures() {
    static std::string root;
    if (root.empty()) {
        const std::filesystem::path built = std::filesystem::path(VOVAVA_BENCH_ASSETS_DIR) / "ipadhd";
        if (std::filesystem::exists(built / "polar/effects/snow/sf-1.png")) {
            root = built.string();
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "vovava-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return;
            root = pattern;
            for (int n = 1; n <= SnowSprite::kPictures; ++n)
                savePicture(root + "/polar/effects/snow/sf-" + std::to_string(n) + ".png", 96);
            for (int n = 1; n <= BubblesSprite::kPictures; ++n)
                savePicture(root + "/polar/effects/bubbles/bb" + std::to_string(n) + ".png", 110);
        }
    }
    FileUtils::shared().setAssetsRoot(root);
    FileUtils::shared().setSearchPaths({});
}

struct PolarEffects {
    SnowSprite* snow = nullptr;
    BubblesSprite* bubbles = nullptr;
};

// The map's inner container with its snow and bubbles, stepped until the snow is full.
PolarEffects buildMap() {
    Director& d = Director::shared();
    d.reset();
    TextureCache::shared().removeAll();
    usePictures();
    Random::shared().seed(1);
    const Size visible = d.visibleSize();

    Scene* scene = Scene::create();
    Node* map = Node::create();
    map->setContentSize({kMapWidth, kMapHeight});
    scene->addChild(map);

    PolarEffects fx;
    fx.snow = SnowSprite::create();
    fx.snow->launchEffectOnScreenWithSize({kMapWidth, 0.75f * visible.height});
    map->addChild(fx.snow, 10);
    fx.bubbles = BubblesSprite::create();
    fx.bubbles->launchEffectOnScreenWithSize({visible.width, 0.25f * visible.height});
    fx.bubbles->setAnchorPoint({0, 0});
    fx.bubbles->setPosition(8000, 0);  // about where the fourteenth animal stands
    map->addChild(fx.bubbles, 10);

    d.runWithScene(scene);
    d.advance(kWarmUpSeconds);
    return fx;
}

void reportCounters(benchmark::State& state, const PolarEffects& fx, const RenderQueue& queue) {
    state.counters["flakes"] = static_cast<double>(fx.snow->elementCount());
    state.counters["bubbles"] = static_cast<double>(fx.bubbles->elementCount());
    state.counters["draw_calls"] = static_cast<double>(queue.batches().size());
    state.counters["quads"] = static_cast<double>(queue.indices().size() / 6);
}

void BM_PolarEffects_UpdateAndTraversal(benchmark::State& state) {
    const PolarEffects fx = buildMap();
    Director& d = Director::shared();
    RenderQueue queue;
    for (auto _ : state) {
        d.stepFrame();
        queue.clear();
        d.buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.vertices().data());
    }
    reportCounters(state, fx, queue);
    d.reset();
}
BENCHMARK(BM_PolarEffects_UpdateAndTraversal)->Unit(benchmark::kMicrosecond);

void BM_PolarEffects_UpdateOnly(benchmark::State& state) {
    const PolarEffects fx = buildMap();
    Director& d = Director::shared();
    for (auto _ : state) d.stepFrame();
    RenderQueue queue;
    d.buildRenderQueue(queue);
    reportCounters(state, fx, queue);
    d.reset();
}
BENCHMARK(BM_PolarEffects_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_PolarEffects_TraversalOnly(benchmark::State& state) {
    const PolarEffects fx = buildMap();
    Director& d = Director::shared();
    RenderQueue queue;
    for (auto _ : state) {
        queue.clear();
        d.buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.vertices().data());
    }
    reportCounters(state, fx, queue);
    d.reset();
}
BENCHMARK(BM_PolarEffects_TraversalOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
