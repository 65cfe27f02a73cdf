// The polar map with its snow at its fullest (several hundred flakes after a
// minute on the map): the frame's update and scene traversal, the draw calls
// it makes (the effects draw one batch per picture), the same frame drawn by
// the offscreen OpenGL renderer, and the building of the map itself (it reads
// the progress and snapshot files once per level). Uses the generated pictures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "animals/AnimalAnimation.h"
#include "common/Sounds.h"
#include "effects/BubblesSprite.h"
#include "effects/SnowSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "worlds/GameScenePolar.h"
#include "worlds/Resources.h"

using namespace engine;

namespace {

constexpr int kFrameW = 1024, kFrameH = 768;
// Flakes live 15 / scale seconds (up to 45 s): after a minute spawning and
// ending are in balance.
constexpr double kSnowFillSeconds = 60.0;

SdlRenderer* glRenderer() {
    static std::unique_ptr<SdlRenderer> r = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return SdlRenderer::createOffscreen(kFrameW, kFrameH);
    }();
    return r.get();
}

bool setUp() {
    static bool ready = [] {
        const std::string assets = VOVAVA_BENCH_ASSETS_DIR;
        if (!std::filesystem::exists(assets + "/ipadhd/polar/map/map-bcg3-1.png")) {
            std::fprintf(stderr, "no generated pictures under %s (build with VOVAVA_BUILD_ASSETS=ON)\n", assets.c_str());
            return false;
        }
        FileUtils& files = FileUtils::shared();
        files.setAssetsRoot(assets);
        files.setSearchPaths({"ipadhd"});
        const auto data = std::filesystem::temp_directory_path() / "vovava-bench-polar-map";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files.setWritablePath(data.string());
        AudioEngine::install(std::make_unique<RecordingAudioEngine>());
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
        // Half the world played: solved animals stir, the open level's arrow hops.
        GameProgressInfo* polar = GameProgressInfo::getSharedGameInfo(1);
        for (int level = 1; level <= 10; ++level) polar->setLevelDone(level);
        polar->saveMapInit(polar->getMap());
        return true;
    }();
    return ready;
}

void freshDirector(Renderer* renderer) {
    Director& d = Director::shared();
    d.reset();
    d.setFrameSize({2048, 1536});
    d.setDesignResolution({2048, 1536});
    d.setContentScaleFactor(1.0f);
    d.setRenderer(renderer);
    AnimationCache::shared().removeAll();
    Random::shared().seed(7);
}

GameScenePolar* startMap() {
    Scene* scene = GameScenePolar::createScene();
    Director::shared().runWithScene(scene);
    Director::shared().stepFrame();
    for (Node* n : scene->children())
        if (auto* map = dynamic_cast<GameScenePolar*>(n)) return map;
    return nullptr;
}

template <class T>
T* findIn(Node* node) {
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (Node* child : node->children())
        if (T* t = findIn<T>(child)) return t;
    return nullptr;
}

// How many screens' worth of pixels the queue covers (each quad clipped to the view).
double overdraw(const RenderQueue& queue) {
    const Size view = Director::shared().visibleSize();
    const auto& v = queue.vertices();
    double area = 0;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        float x0 = v[i].position.x, x1 = x0, y0 = v[i].position.y, y1 = y0;
        for (std::size_t k = 1; k < 4; ++k) {
            x0 = std::min(x0, v[i + k].position.x);
            x1 = std::max(x1, v[i + k].position.x);
            y0 = std::min(y0, v[i + k].position.y);
            y1 = std::max(y1, v[i + k].position.y);
        }
        const float w = std::min(x1, view.width) - std::max(x0, 0.0f);
        const float h = std::min(y1, view.height) - std::max(y0, 0.0f);
        if (w > 0 && h > 0) area += static_cast<double>(w) * h;
    }
    return area / (static_cast<double>(view.width) * view.height);
}

void reportEffects(benchmark::State& state, GameScenePolar* map) {
    SnowSprite* snow = findIn<SnowSprite>(map);
    BubblesSprite* bubbles = findIn<BubblesSprite>(map);
    state.counters["flakes"] = snow ? static_cast<double>(snow->elementCount()) : 0;
    state.counters["bubbles"] = bubbles ? static_cast<double>(bubbles->elementCount()) : 0;
}

// Update (actions, timers, spawns) and the traversal that builds the frame's
// render queue; "batches" is what the renderer turns into draw calls.
void BM_PolarMap_Frame(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no generated pictures");
        return;
    }
    freshDirector(nullptr);
    GameScenePolar* map = startMap();
    Director& d = Director::shared();
    d.advance(static_cast<double>(state.range(0)));
    RenderQueue queue;
    for (auto _ : state) {
        d.stepFrame();
        queue.clear();
        d.buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.vertices().data());
    }
    reportEffects(state, map);
    state.counters["batches"] = static_cast<double>(queue.batches().size());
    state.counters["quads"] = static_cast<double>(queue.vertices().size() / 4);
    state.counters["screens"] = overdraw(queue);
    d.reset();
}
// Arg: seconds on the map before measuring; the measured frames go on from there.
BENCHMARK(BM_PolarMap_Frame)->Arg(static_cast<int>(kSnowFillSeconds))->Unit(benchmark::kMicrosecond);

// The same frame drawn by the offscreen OpenGL renderer (llvmpipe), presented
// and synced each frame so the figure is real; "drawCalls" as the renderer
// counted them. The minute of snow runs undrawn: a renderer that draws
// thousands of frames without a present slows down (see the report).
void BM_PolarMap_FrameDrawn(benchmark::State& state) {
    SdlRenderer* gl = glRenderer();
    if (!setUp() || !gl) {
        state.SkipWithError(gl ? "no generated pictures" : "no offscreen OpenGL renderer");
        return;
    }
    freshDirector(nullptr);
    // As the game sets up a 1024 x 768 screen: the half-size pictures.
    Director& d = Director::shared();
    d.setFrameSize({kFrameW, kFrameH});
    d.setContentScaleFactor(0.5f);
    FileUtils::shared().setSearchPaths({"ipad"});
    TextureCache::shared().removeAll();
    GameScenePolar* map = startMap();
    d.advance(static_cast<double>(state.range(0)));
    d.setRenderer(gl);
    for (auto _ : state) {
        d.stepFrame();
        gl->present();
        gl->finish();
    }
    reportEffects(state, map);
    state.counters["drawCalls"] = static_cast<double>(gl->lastDrawCalls());
    d.reset();
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache::shared().removeAll();
}
// Arg: seconds on the map before measuring (0: no snow yet; 60: at its fullest).
BENCHMARK(BM_PolarMap_FrameDrawn)
    ->Arg(0)
    ->Arg(static_cast<int>(kSnowFillSeconds))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// Building the map with its pictures in the cache: layers, twenty animals
// and markers, two progress-file reads per level and the snapshot write.
void BM_PolarMap_Build(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no generated pictures");
        return;
    }
    freshDirector(nullptr);
    Resources::preloadResourcesForGameScenePolar();
    startMap();  // warms the texture cache
    for (auto _ : state) {
        GameScenePolar* map = GameScenePolar::create();
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    Director::shared().reset();
}
BENCHMARK(BM_PolarMap_Build)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
